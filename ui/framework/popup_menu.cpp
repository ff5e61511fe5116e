#include "ui/framework/popup_menu.h"

#include <stdexcept>

namespace zarn {

TPopupMenu::TPopupMenu() : FMenu(TMenu::CreatePopup()) {
  if (!FMenu.Handle()) throw std::runtime_error("CreatePopupMenu failed");
}

TPopupMenu::~TPopupMenu() { SendFreeNotifications(); }

void TPopupMenu::Popup(HWND window, int x, int y) {
  TrackPopupMenu(FMenu.Handle(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
}

}  // namespace zarn
