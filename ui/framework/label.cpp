/*
 * Wraps a static text control and keeps its size equal to its text: creation and each change of
 * caption or font end in FitToText.
 */
#include "ui/framework/label.h"

#include "ui/framework/device_context.h"

namespace zarn {

void TLabel::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP;
  CreateSubclassed(L"STATIC", own);
  FitToText();
}

std::wstring TLabel::Caption() const { return Text(); }

void TLabel::SetCaption(const std::wstring& caption) {
  SetWindowTextW(Handle(), caption.c_str());
  FitToText();
}

void TLabel::SetFont(HFONT font) {
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  FitToText();
}

void TLabel::FitToText() {
  auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
  // WM_GETFONT returns null while the control uses the system font.
  if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  const TWindowDC dc(Handle());
  // A DC does not take on the control's font by itself, so measuring without this would use the
  // wrong one.
  const TSelectObject selected(dc.Handle(), font);
  // Measured as the control draws it: "&" marks the next letter unless told not to.
  UINT format = DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS;
  if (GetWindowLongW(Handle(), GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
  const std::wstring text = Text();
  RECT bounds{};
  // With DT_CALCRECT nothing is drawn; only bounds is filled in.
  DrawTextW(dc.Handle(), text.c_str(), static_cast<int>(text.size()), &bounds, format);
  SetWindowPos(Handle(), nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zarn
