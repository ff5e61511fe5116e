/*
 * Wraps the common controls' status bar. Panel widths are kept in FWidths, so widths set before
 * the window exists are applied by Create. Panel texts live in the control and are read back from
 * it; the ANSI methods convert and go through the wide ones.
 */
#include "ui/framework/status_bar.h"

#include <commctrl.h>

#include "platform/ansi_text.h"

namespace zarn {

void TStatusBar::Create(const TCreateArgs& args) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | CCS_BOTTOM;
  CreateSubclassed(STATUSCLASSNAMEW, own);
  if (!FWidths.empty()) SetPanelWidths(FWidths);
}

void TStatusBar::SetPanelWidths(const std::vector<int>& widths) {
  FWidths = widths;
  if (!Handle()) return;
  // The bar takes each panel's right edge; -1 reaches the bar's own.
  std::vector<int> edges;
  int right = 0;
  // Widths add up to right edges: 100, 50, -1 gives 100, 150, -1. A negative width leaves the
  // running sum as it is.
  for (const int width : widths) edges.push_back(width < 0 ? -1 : right += width);
  SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void TStatusBar::SetPanelText(int panel, const std::string& text) {
  SetPanelWideText(panel, AnsiToWide(text));
}

std::string TStatusBar::PanelText(int panel) const { return WideToAnsi(PanelWideText(panel)); }

void TStatusBar::SetPanelWideText(int panel, const std::wstring& text) {
  SendMessageW(Handle(), SB_SETTEXTW, static_cast<WPARAM>(panel),
               reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring TStatusBar::PanelWideText(int panel) const {
  const LRESULT info = SendMessageW(Handle(), SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0);
  // The low word of the answer is the length. One more character makes room for the null the bar
  // writes, and the resize below drops it again.
  std::wstring text(static_cast<size_t>(LOWORD(info)) + 1, L'\0');
  SendMessageW(Handle(), SB_GETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.data()));
  text.resize(LOWORD(info));
  return text;
}

void TStatusBar::ParentResized() {
  // The bar works out its place from its parent on WM_SIZE, so the message needs no real size.
  if (Handle()) SendMessageW(Handle(), WM_SIZE, 0, 0);
}

int TStatusBar::Height() const {
  RECT bounds{};
  // Without a window the zeroed rectangle gives a height of 0.
  if (Handle()) GetWindowRect(Handle(), &bounds);
  return bounds.bottom - bounds.top;
}

}  // namespace zarn
