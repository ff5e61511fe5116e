#include "ui/notify_icon_data.h"

#include <utility>

namespace zarn {
namespace {

TShellNotifyHook& Hook() {
  static TShellNotifyHook hook;
  return hook;
}

TShellBalloonHook& BalloonHook() {
  static TShellBalloonHook hook;
  return hook;
}

}  // namespace

BOOL ShellNotifyIcon(DWORD message, TNotifyIconData& data) {
  if (Hook()) return Hook()(message, data);
  // cbSize tells the shell to read no further than the version 1 fields.
  return Shell_NotifyIconA(message, reinterpret_cast<NOTIFYICONDATAA*>(&data));
}

TShellNotifyHook SetShellNotifyHook(TShellNotifyHook hook) {
  return std::exchange(Hook(), std::move(hook));
}

BOOL ShellNotifyIcon(DWORD message, TNotifyIconBalloonData& data) {
  if (BalloonHook()) return BalloonHook()(message, data);
  // A shell older than the balloon reads cbSize and refuses the record.
  return Shell_NotifyIconA(message, reinterpret_cast<NOTIFYICONDATAA*>(&data));
}

TShellBalloonHook SetShellBalloonHook(TShellBalloonHook hook) {
  return std::exchange(BalloonHook(), std::move(hook));
}

}  // namespace zarn
