#include "ui/framework/popup_menu.h"

#include "platform/win32_error.h"

namespace zarn {

TPopupMenu::TPopupMenu() : FMenu(CreatePopupMenu()), FItems(FMenu.Get()) {
  if (!FMenu) RaiseLastError("CreatePopupMenu");
}

TPopupMenu::~TPopupMenu() { SendFreeNotifications(); }

namespace {

TMenuItem* FindCommand(const std::vector<std::unique_ptr<TMenuItem>>& items, UINT command) {
  for (const auto& item : items) {
    if (item->Command() == command) return item.get();
    if (TMenuItem* inner = FindCommand(item->Items(), command)) return inner;
  }
  return nullptr;
}

}  // namespace

void TPopupMenu::Popup(HWND window, int x, int y) {
  const auto command = static_cast<UINT>(
      TrackPopupMenu(FMenu.Get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0, window, nullptr));
  // A tail call: the item's run may free this menu, so nothing of it is used
  // after Click.
  if (TMenuItem* item = command ? FindCommand(FItems.Items(), command) : nullptr) item->Click();
}

}  // namespace zarn
