#pragma once

#include <windows.h>

#include <vector>

#include "base/free_when_idle.h"
#include "ui/framework/window.h"

namespace zarn {

class TTrayIcon;

// The hidden window that receives the shell's messages for every icon of
// the process. It is a top-level window, not a child of the icon's owner:
// only top-level windows hear the "TaskbarCreated" broadcast. It is made
// with the first icon and goes with the last one, whoever owns them; freed
// when idle, since the last icon may go inside one of its messages.
class TCallbackWindow : public TWindow, public IdleFreeable {
 public:
  static constexpr const wchar_t* ClassName = L"ZarnTrayIconCallback";
  // Posted by a click wait when it ends; wParam is the wait's serial number.
  static constexpr UINT SingleClickDoneMessage = WM_USER + 201;

  TCallbackWindow();

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Freed only through an IdlePtr.
  ~TCallbackWindow() override = default;

  void WMIconNotify(WPARAM id, LPARAM mouseMessage);
  void SingleClickDone(WPARAM serial);
  void TaskbarCreated();

  const UINT FTaskbarCreatedMessage;
};

// The icons of the process in the order they were made (not by identifier).
struct TTrayIconEntry {
  UINT id;
  TTrayIcon* icon;
};
std::vector<TTrayIconEntry>& TrayIconList();

// The shared callback window, made on first use.
TCallbackWindow& CallbackWindow();
// Frees the callback window when no icon is left; while it handles a
// message, once that message is done.
void ReleaseCallbackWindowIfUnused();

}  // namespace zarn
