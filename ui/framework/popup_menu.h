#pragma once

#include <windows.h>

#include <memory>

#include "platform/win32_handle.h"
#include "ui/framework/free_notification.h"
#include "ui/framework/menu_item.h"

namespace zarn {

// A popup menu with its items, which components refer to (the
// notification-area icon's menus); they hear of its destruction through a
// free notification.
class TPopupMenu : public TFreeNotifier {
 public:
  TPopupMenu();
  virtual ~TPopupMenu();

  HMENU Handle() const { return FMenu.Get(); }
  TMenuItem& Add(std::unique_ptr<TMenuItem> item) { return FItems.Add(std::move(item)); }
  const TMenuItems& Items() const { return FItems; }

  // Shows the menu at a screen point for window and returns when it closes,
  // having run the chosen item itself: no WM_COMMAND goes to window, so any
  // window can carry the menu.
  virtual void Popup(HWND window, int x, int y);

 private:
  // Declared first: the items let go of their submenus before it goes.
  UniqueMenu FMenu;
  TMenuItems FItems;
};

}  // namespace zarn
