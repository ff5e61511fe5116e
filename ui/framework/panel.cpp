/*
 * Registers a window class for the panel and draws a sunken edge around its client area.
 */
#include "ui/framework/panel.h"

namespace zarn {

void TPanel::Create(const TCreateArgs& args) {
  // The two redraw styles repaint the whole panel on a resize; otherwise the old edge would remain
  // inside a grown panel.
  RegisterWindowClass({.name = L"ZarnPanel",
                       .style = CS_HREDRAW | CS_VREDRAW,
                       .background = GetSysColorBrush(COLOR_BTNFACE)});
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  CreateHandle(L"ZarnPanel", own);
}

bool TPanel::OnPaint(HDC dc, const RECT& /*updateRect*/) {
  RECT client{};
  GetClientRect(Handle(), &client);
  DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  return true;
}

}  // namespace zarn
