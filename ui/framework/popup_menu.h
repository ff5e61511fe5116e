#pragma once

#include <windows.h>

#include "platform/win32_handle.h"
#include "ui/framework/free_notification.h"

namespace zarn {

// A popup menu that components refer to (the notification-area icon's
// menus); they hear of its destruction through a free notification.
class TPopupMenu : public TFreeNotifier {
 public:
  TPopupMenu();
  virtual ~TPopupMenu();

  HMENU Handle() const { return FMenu.Get(); }

  // Shows the menu at a screen point and returns when it closes; the chosen
  // item's WM_COMMAND goes to window.
  virtual void Popup(HWND window, int x, int y);

 private:
  UniqueMenu FMenu;
};

}  // namespace zarn
