/*
 * Mirrors an action in a system button and handles the left mouse button itself. A press starts
 * tracking and captures the mouse, moves show the button pushed or raised, and a release inside
 * runs the action. FTracking links these steps; losing the capture clears it without running
 * anything. A click that the system button reports itself reaches the action through
 * OnReflectedCommand.
 */
#include "ui/framework/speed_button.h"

namespace zarn {

TSpeedButton::TSpeedButton(TAction& action) : FAction(action) {}

TSpeedButton::~TSpeedButton() { FAction.RemoveClient(*this); }

void TSpeedButton::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
  CreateSubclassed(L"BUTTON", own);
  // Registered after the window is made, since ActionChanged ignores calls without a handle.
  FAction.AddClient(*this);
}

std::wstring TSpeedButton::Caption() const { return Text(); }

void TSpeedButton::ActionChanged(const TAction& action) {
  if (!Handle()) return;
  SetWindowTextW(Handle(), action.Caption().c_str());
  EnableWindow(Handle(), action.Enabled());
}

bool TSpeedButton::OnMouseDown(TMouseButton button, TShiftState /*shift*/, int /*x*/, int /*y*/) {
  if (button != mbLeft) return false;
  Press();
  return true;
}

bool TSpeedButton::OnDoubleClick(TMouseButton button, TShiftState shift, int x, int y) {
  // The second press of a quick pair comes as a double click; taken as a press, it runs the action
  // again on release.
  return OnMouseDown(button, shift, x, y);
}

bool TSpeedButton::OnMouseMove(TShiftState /*shift*/, int x, int y) {
  if (!FTracking) return false;
  Track({x, y});
  return true;
}

bool TSpeedButton::OnMouseUp(TMouseButton button, TShiftState /*shift*/, int x, int y) {
  if (button != mbLeft) return false;
  // The system button never saw the press: its release is no click either.
  if (FTracking) Release({x, y});
  return true;
}

bool TSpeedButton::OnCaptureLost(HWND newCapture) {
  // Another window took the mouse: the press ends without a click.
  if (FTracking && newCapture != Handle()) {
    FTracking = false;
    ShowPushed(false);
  }
  return true;
}

void TSpeedButton::Press() {
  FTracking = true;
  // With the capture, moves and the release arrive here even when the pointer is outside the
  // button.
  SetCapture(Handle());
  ShowPushed(true);
}

void TSpeedButton::Track(POINT point) { ShowPushed(Contains(point)); }

void TSpeedButton::Release(POINT point) {
  // Cleared before ReleaseCapture, so that OnCaptureLost does not take the normal end of a press
  // for a lost one.
  FTracking = false;
  ShowPushed(false);
  if (GetCapture() == Handle()) ReleaseCapture();
  // Released outside, the press is taken back, as with any button.
  if (Contains(point)) FAction.Execute();
}

void TSpeedButton::ShowPushed(bool pushed) {
  // The state is sent only when it differs, so moves within the button cause no needless redraws.
  if (((SendMessageW(Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0) != pushed) {
    SendMessageW(Handle(), BM_SETSTATE, pushed, 0);
  }
}

bool TSpeedButton::Contains(POINT point) const {
  RECT client{};
  GetClientRect(Handle(), &client);
  // The right and bottom edges are outside: in a client area 80 wide, x = 79 is in and x = 80 is
  // not.
  return PtInRect(&client, point) != FALSE;
}

bool TSpeedButton::OnReflectedCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  FAction.Execute();
  return true;
}

}  // namespace zarn
