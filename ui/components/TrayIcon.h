#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "base/free_when_idle.h"
#include "engine/errors.h"
#include "ui/components/notify_icon_data.h"
#include "ui/framework/free_notification.h"
#include "ui/framework/icon.h"
#include "ui/framework/input.h"

namespace zarn {

class TCallbackWindow;
class TImageList;
class TPopupMenu;
class TSingleClick;
class TWindow;

// No room for an icon in the notification area: too many icons in this
// process, or the shell refused one.
class ENotifyIconError : public Exception {
 public:
  ENotifyIconError();
};

enum TNotifyAction { naAdd, naModify, naDelete };

// The picture a balloon shows beside its title.
enum TBalloonFlags : DWORD {
  bfNone = NIIF_NONE,
  bfInfo = NIIF_INFO,
  bfWarning = NIIF_WARNING,
  bfError = NIIF_ERROR
};

// One icon with a tooltip in the notification area of the taskbar. Mouse
// messages for it become popup menus and events; a single left click is told
// from a double click by waiting for the double-click time. Every icon of the
// process shares one hidden callback window, and the icon comes back by
// itself when the taskbar is re-created (Explorer restarted).
//
// Everything here runs on the user-interface thread. Events are raised last,
// and the icon is freed when idle: a menu or a handler may let it go while
// one of its own calls runs (hold it in an IdlePtr).
class TTrayIcon : public IdleFreeable, private TFreeNotificationTarget {
 public:
  using TNotifyEvent = std::function<void(TTrayIcon& Sender)>;
  using TMouseEvent =
      std::function<void(TTrayIcon& Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
  using TMouseMoveEvent = std::function<void(TTrayIcon& Sender, TShiftState Shift, int X, int Y)>;

  // The message the shell sends the callback window for our icons.
  static constexpr UINT CallbackMessage = WM_USER + 200;
  static constexpr std::size_t MaxIcons = 100;
  static constexpr std::size_t MaxTipBytes = 62;
  // UTF-16 units.
  static constexpr std::size_t MaxBalloonHintChars = 255;
  static constexpr std::size_t MaxBalloonTitleChars = 63;

  // owner: the window the icon belongs to; when it is a top-level window it
  // is brought to the foreground before a menu opens, lends its icon, and
  // receives the menus' commands. Raises ENotifyIconError when the process
  // has MaxIcons icons already.
  explicit TTrayIcon(TWindow* owner);
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  // Kept for the owner; nothing animates.
  TImageList* AnimateIcons() const { return FAnimateIcons; }
  void SetAnimateIcons(TImageList* value);
  int AnimateRate() const { return FAnimateRate; }
  void SetAnimateRate(int value);

  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);

  // The icon's own picture; a change made on it directly reaches the shell too.
  TIcon& Icon() { return FIcon; }
  const TIcon& Icon() const { return FIcon; }
  // Copies value's picture; nullptr clears it.
  void SetIcon(const TIcon* value);

  TPopupMenu* LBPopupMenu() const { return FLBPopupMenu; }
  void SetLBPopupMenu(TPopupMenu* value);
  TPopupMenu* RBPopupMenu() const { return FRBPopupMenu; }
  void SetRBPopupMenu(TPopupMenu* value);

  // ANSI text of at most MaxTipBytes bytes; longer text is cut.
  const std::string& TipHelp() const { return FTipHelp; }
  void SetTipHelp(const std::string& value);

  bool Visible() const { return FVisible; }
  // Without a picture (CurrentIconHandle() is 0) the icon stays invisible.
  void SetVisible(bool value);

  // The balloon ShowBalloonHint shows: UTF-16 texts, cut to their room.
  const std::wstring& BalloonHint() const { return FBalloonHint; }
  void SetBalloonHint(const std::wstring& value);
  const std::wstring& BalloonTitle() const { return FBalloonTitle; }
  void SetBalloonTitle(const std::wstring& value);
  TBalloonFlags BalloonFlags() const { return FBalloonFlags; }
  void SetBalloonFlags(TBalloonFlags value) { FBalloonFlags = value; }
  // Milliseconds; shells clamp it, newer ones ignore it.
  UINT BalloonTimeout() const { return FBalloonTimeout; }
  void SetBalloonTimeout(UINT value) { FBalloonTimeout = value; }
  // Shows the balloon from the icon; one already showing is replaced. The
  // icon's own record is not touched: the balloon goes in a record of its
  // own. False when the icon is not in the notification area or the shell
  // refused the balloon (shells before Windows 2000 have none).
  bool ShowBalloonHint();

  TNotifyEvent OnBalloonClick;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  // The owner sets the icon's stored properties between ReadState and
  // Loaded: the tip starts empty, and Visible is only recorded until Loaded,
  // which adds the icon when it is visible.
  void ReadState();
  void Loaded();

  // The identifier towards the shell: 1 for the first icon, then one more
  // than the newest icon's.
  UINT IconId() const { return FIconId; }
  // The shell currently shows the icon.
  bool Registered() const { return FRegistered; }
  // The icon's picture, else the owner window's, else the program's.
  HICON CurrentIconHandle() const;
  void ShellNotify(TNotifyAction action);

 private:
  // Freed only through an IdlePtr.
  ~TTrayIcon() override;

  friend class TCallbackWindow;

  void Notification(TFreeNotifier& component) override;
  void IconChanged();
  void ReleaseIfUnused(TFreeNotifier* component);
  HWND OwnerForm() const;
  HWND MenuWindow() const;

  // Freed while busy: out of the shell and the icon list at once, so that the
  // owner's window still exists; the memory goes when the call ends.
  void FreeRequested() noexcept override;
  void Teardown() noexcept;
  // Mouse messages from the callback window.
  void WMIconNotify(UINT mouseMessage);
  void ButtonDown(TMouseButton button, TPopupMenu* TTrayIcon::*menu, POINT at);
  void LeftButtonUp(POINT at);
  void OpenMenu(TPopupMenu* TTrayIcon::*menu, POINT at);
  void StartClickWait();
  void DropClick();
  // The click wait with this serial number ended; false when it is not ours.
  bool SingleClickDone(WPARAM serial);
  // The taskbar was re-created: the shell forgot every icon.
  void TaskbarCreated();

  TWindow* FOwner;
  UINT FIconId = 0;
  TNotifyIconData FNotifyData{};

  TImageList* FAnimateIcons = nullptr;
  int FAnimateRate = 500;
  bool FAutoPopup = true;
  bool FEnabled = true;
  TIcon FIcon;
  TPopupMenu* FLBPopupMenu = nullptr;
  TPopupMenu* FRBPopupMenu = nullptr;
  std::string FTipHelp = "TipHelp";
  bool FVisible = false;
  std::wstring FBalloonHint;
  std::wstring FBalloonTitle;
  TBalloonFlags FBalloonFlags = bfNone;
  UINT FBalloonTimeout = 10000;

  bool FRegistered = false;
  bool FClickPending = false;
  bool FReadingState = false;
  std::unique_ptr<TSingleClick> FClickWait;
  bool FTornDown = false;
};

}  // namespace zarn
