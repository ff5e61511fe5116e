#include "ui/framework/popup_menu.h"

#include "platform/win32_error.h"

namespace zarn {

TPopupMenu::TPopupMenu() : FMenu(CreatePopupMenu()), FItems(FMenu.Get()) {
  if (!FMenu) RaiseLastError("CreatePopupMenu");
}

TPopupMenu::~TPopupMenu() { SendFreeNotifications(); }

void TPopupMenu::Popup(HWND window, int x, int y) {
  TrackPopupMenu(FMenu.Get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
}

}  // namespace zarn
