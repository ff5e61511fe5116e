#include "ui/framework/speed_button.h"

#include <windowsx.h>

namespace zarn {

namespace {

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

TSpeedButton::TSpeedButton(TAction& action) : FAction(action) {}

TSpeedButton::~TSpeedButton() { FAction.RemoveClient(*this); }

void TSpeedButton::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
  CreateSubclassed(L"BUTTON", own);
  FAction.AddClient(*this);
}

std::wstring TSpeedButton::Caption() const { return Text(); }

void TSpeedButton::ActionChanged(const TAction& action) {
  if (!Handle()) return;
  SetWindowTextW(Handle(), action.Caption().c_str());
  EnableWindow(Handle(), action.Enabled());
}

LRESULT TSpeedButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Press();
      return 0;
    case WM_MOUSEMOVE:
      if (!FTracking) break;
      Track(PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (!FTracking) return 0;
      Release(PointOf(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press ends without a click.
      if (FTracking && reinterpret_cast<HWND>(lParam) != Handle()) {
        FTracking = false;
        ShowPushed(false);
      }
      return 0;
    default:
      break;
  }
  return TWindow::WndProc(message, wParam, lParam);
}

void TSpeedButton::Press() {
  FTracking = true;
  SetCapture(Handle());
  ShowPushed(true);
}

void TSpeedButton::Track(POINT point) { ShowPushed(Contains(point)); }

void TSpeedButton::Release(POINT point) {
  FTracking = false;
  ShowPushed(false);
  if (GetCapture() == Handle()) ReleaseCapture();
  // Released outside, the press is taken back, as with any button.
  if (Contains(point)) FAction.Execute();
}

void TSpeedButton::ShowPushed(bool pushed) {
  if (((SendMessageW(Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0) != pushed) {
    SendMessageW(Handle(), BM_SETSTATE, pushed, 0);
  }
}

bool TSpeedButton::Contains(POINT point) const {
  RECT client{};
  GetClientRect(Handle(), &client);
  return PtInRect(&client, point) != FALSE;
}

bool TSpeedButton::OnReflectedCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  FAction.Execute();
  return true;
}

}  // namespace zarn
