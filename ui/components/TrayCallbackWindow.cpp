#include "ui/components/TrayCallbackWindow.h"

#include <memory>

#include "platform/error_box.h"
#include "ui/components/TrayIcon.h"

namespace zarn {
namespace {

IdlePtr<TCallbackWindow>& CallbackWindowHolder() {
  static IdlePtr<TCallbackWindow> window;
  return window;
}

TTrayIcon* FindIcon(WPARAM id) {
  for (const auto& entry : TrayIconList()) {
    if (static_cast<WPARAM>(entry.id) == id) return entry.icon;
  }
  return nullptr;
}

}  // namespace

std::vector<TTrayIconEntry>& TrayIconList() {
  static std::vector<TTrayIconEntry> list;
  return list;
}

TCallbackWindow& CallbackWindow() {
  auto& holder = CallbackWindowHolder();
  if (!holder) holder = MakeIdlePtr<TCallbackWindow>();
  return *holder;
}

void ReleaseCallbackWindowIfUnused() {
  auto& holder = CallbackWindowHolder();
  if (holder && TrayIconList().empty()) holder.reset();
}

TCallbackWindow::TCallbackWindow()
    : FTaskbarCreatedMessage(RegisterWindowMessageW(L"TaskbarCreated")) {
  RegisterWindowClass({.name = ClassName});
  TCreateArgs args;
  args.style = WS_POPUP;
  args.x = 0;
  args.y = 0;
  args.width = 0;
  args.height = 0;
  args.exStyle = WS_EX_TOOLWINDOW;
  CreateHandle(ClassName, args);
  // A program running elevated would otherwise not hear it from Explorer.
  ChangeWindowMessageFilterEx(Handle(), FTaskbarCreatedMessage, MSGFLT_ALLOW, nullptr);
}

LRESULT TCallbackWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool ours = message == TTrayIcon::CallbackMessage || message == SingleClickDoneMessage ||
                    (message == FTaskbarCreatedMessage && message != 0);
  if (!ours) return TWindow::WndProc(message, wParam, lParam);
  // The last icon may go inside a handler: the window is freed at the
  // scope's end then, also when the handler throws, and nothing of it is
  // used after; Dispatch shows the failure.
  const BusyScope busy(*this);
  if (message == TTrayIcon::CallbackMessage) {
    WMIconNotify(wParam, lParam);
  } else if (message == SingleClickDoneMessage) {
    SingleClickDone(wParam);
  } else {
    TaskbarCreated();
  }
  return 0;
}

void TCallbackWindow::WMIconNotify(WPARAM id, LPARAM mouseMessage) {
  if (TTrayIcon* icon = FindIcon(id)) icon->WMIconNotify(static_cast<UINT>(mouseMessage));
}

void TCallbackWindow::SingleClickDone(WPARAM serial) {
  for (const auto& entry : TrayIconList()) {
    if (entry.icon->SingleClickDone(serial)) return;
  }
}

void TCallbackWindow::TaskbarCreated() {
  // Each icon on its own: one refused add does not keep the others away.
  // The error box lets messages run, so an icon listed before may be gone.
  const auto icons = TrayIconList();
  for (const auto& entry : icons) {
    if (FindIcon(entry.id) != entry.icon) continue;
    try {
      entry.icon->TaskbarCreated();
    } catch (...) {
      ShowCurrentException();
    }
  }
}

}  // namespace zarn
