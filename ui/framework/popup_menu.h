#pragma once

#include <windows.h>

#include "ui/framework/free_notification.h"
#include "ui/framework/menu.h"

namespace zarn {

// A popup menu that components refer to (the notification-area icon's
// menus); they hear of its destruction through a free notification.
class TPopupMenu : public TFreeNotifier {
 public:
  TPopupMenu();
  virtual ~TPopupMenu();

  HMENU Handle() const { return FMenu.Handle(); }

  // Shows the menu at a screen point and returns when it closes; the chosen
  // item's WM_COMMAND goes to window.
  virtual void Popup(HWND window, int x, int y);

 private:
  TMenu FMenu;
};

}  // namespace zarn
