#include "ui/components/notify_icon_data.h"

namespace zarn {

BOOL ShellNotifyIcon(DWORD message, TNotifyIconData& data) {
  if (const auto& hook = ShellNotifyHook()) return hook(message, data);
  // cbSize tells the shell to read no further than the version 1 fields.
  return Shell_NotifyIconA(message, reinterpret_cast<NOTIFYICONDATAA*>(&data));
}

TProcessHook<TShellNotifySignature>& ShellNotifyHook() {
  static TProcessHook<TShellNotifySignature> hook;
  return hook;
}

BOOL ShellNotifyIcon(DWORD message, TNotifyIconBalloonData& data) {
  if (const auto& hook = ShellBalloonHook()) return hook(message, data);
  // A shell older than the balloon reads cbSize and refuses the record.
  return Shell_NotifyIconW(message, reinterpret_cast<NOTIFYICONDATAW*>(&data));
}

TProcessHook<TShellBalloonSignature>& ShellBalloonHook() {
  static TProcessHook<TShellBalloonSignature> hook;
  return hook;
}

}  // namespace zarn
