/*
 * Keeps a notification-area icon in step with the shell and turns its mouse messages into menus
 * and events. Changes of picture, tip and visibility go through ShellNotify, which rebuilds the
 * record each time; FVisible holds what was asked for, FRegistered whether the shell took the add.
 * The callback window calls WMIconNotify, SingleClickDone and TaskbarCreated; the first two hold a
 * BusyScope, so a handler may free the icon under them. OnClick waits until the double-click time
 * has passed without a second press. Teardown undoes the registration, the component links and the
 * list entry.
 */
#include "ui/components/TrayIcon.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/ansi_text.h"
#include "ui/components/SingleClick.h"
#include "ui/components/TrayCallbackWindow.h"
#include "ui/framework/image_list.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/program_icon.h"
#include "ui/framework/window.h"

namespace zarn {
namespace {

TShiftState ShiftOf(TMouseButton button) {
  switch (button) {
    case mbRight:
      return ssRight;
    case mbMiddle:
      return ssMiddle;
    default:
      return ssLeft;
  }
}

// Handles every message waiting for this thread, as a menu about to open
// needs the foreground change to take effect.
void ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The program's own loop must still see it.
      PostQuitMessage(static_cast<int>(message.wParam));
      // Returning at once keeps this loop from fetching the quit message it has just posted again.
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Serials run across all icons of the process, so a done message left over from a dropped wait
// matches neither a newer wait nor another icon's.
WPARAM NextClickSerial() {
  static WPARAM serial = 0;
  return ++serial;
}

}  // namespace

ENotifyIconError::ENotifyIconError()
    : Exception(WideToAnsi(L"タスクトレイにアイコンを登録できません。")) {}

TTrayIcon::TTrayIcon(TWindow* owner) : FOwner(owner) {
  auto& list = TrayIconList();
  if (list.size() >= MaxIcons) throw ENotifyIconError();
  // The list is in creation order, so its last id is the highest and one more is unused. With 1, 2
  // and 3 listed, removing 2 makes the next id 4, while removing 3 gives 3 out again.
  FIconId = list.empty() ? 1 : list.back().id + 1;
  FNotifyData.cbSize = sizeof FNotifyData;
  FNotifyData.uID = FIconId;
  FNotifyData.uCallbackMessage = CallbackMessage;
  try {
    CallbackWindow();
    list.push_back({FIconId, this});
  } catch (...) {
    // The window may have been made just for this icon; it stays if other icons are listed.
    ReleaseCallbackWindowIfUnused();
    throw;
  }
  FIcon.OnChange = [this] { IconChanged(); };
}

TTrayIcon::~TTrayIcon() { Teardown(); }

void TTrayIcon::FreeRequested() noexcept { Teardown(); }

void TTrayIcon::Teardown() noexcept {
  // Runs once, though both FreeRequested and the destructor may come here for the same icon.
  if (std::exchange(FTornDown, true)) return;
  // A pending click dies with its icon: the wait is cancelled and joined,
  // and a done message already posted finds no wait to match.
  FClickWait.reset();
  FIcon.OnChange = nullptr;
  if (FRegistered) {
    try {
      // Must come before the callback window can go, because FNotifyData still names that window.
      ShellNotify(naDelete);
    } catch (...) {
      // A refused delete is not reported; a destructor could not anyway.
    }
  }
  for (TFreeNotifier* component : {static_cast<TFreeNotifier*>(std::exchange(FLBPopupMenu, nullptr)),
                                   static_cast<TFreeNotifier*>(std::exchange(FRBPopupMenu, nullptr)),
                                   static_cast<TFreeNotifier*>(std::exchange(FAnimateIcons, nullptr))}) {
    if (component) component->RemoveFreeNotification(*this);
  }
  // The entry has to be gone first: the release below frees the window only when the list is
  // empty.
  std::erase_if(TrayIconList(), [this](const TTrayIconEntry& entry) { return entry.icon == this; });
  ReleaseCallbackWindowIfUnused();
}

void TTrayIcon::SetAnimateIcons(TImageList* value) {
  // The field changes before ReleaseIfUnused looks at it, so setting the same list again keeps its
  // free notification. The two menu setters rely on the same order.
  TImageList* old = std::exchange(FAnimateIcons, value);
  if (value) value->FreeNotification(*this);
  ReleaseIfUnused(old);
}

void TTrayIcon::SetAnimateRate(int value) {
  // Rates below 100 are raised to it: 50 is stored as 100.
  if (value != FAnimateRate) FAnimateRate = std::max(value, 100);
}

void TTrayIcon::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  // SingleClickDone does not test FEnabled, so a click still waiting has to be dropped here.
  if (!value) DropClick();
}

void TTrayIcon::SetIcon(const TIcon* value) {
  if (value == &FIcon) return;
  if (value) {
    FIcon.Assign(*value);
  } else {
    FIcon.SetHandle(nullptr);
  }
}

void TTrayIcon::SetLBPopupMenu(TPopupMenu* value) {
  TPopupMenu* old = std::exchange(FLBPopupMenu, value);
  if (value) value->FreeNotification(*this);
  ReleaseIfUnused(old);
}

void TTrayIcon::SetRBPopupMenu(TPopupMenu* value) {
  TPopupMenu* old = std::exchange(FRBPopupMenu, value);
  if (value) value->FreeNotification(*this);
  ReleaseIfUnused(old);
}

void TTrayIcon::SetTipHelp(const std::string& value) {
  // Cut before comparing, so a long text that differs only beyond the limit causes no call to the
  // shell.
  std::string tip = CutAnsiText(value, MaxTipBytes);
  if (tip == FTipHelp) return;
  FTipHelp = std::move(tip);
  IconChanged();
}

void TTrayIcon::SetBalloonHint(const std::wstring& value) {
  FBalloonHint = CutWideText(value, MaxBalloonHintChars);
}

void TTrayIcon::SetBalloonTitle(const std::wstring& value) {
  FBalloonTitle = CutWideText(value, MaxBalloonTitleChars);
}

bool TTrayIcon::ShowBalloonHint() {
  if (!FRegistered) return false;
  TNotifyIconBalloonData data{};
  data.cbSize = sizeof data;
  data.hWnd = FNotifyData.hWnd;
  data.uID = FIconId;
  // Only the balloon changes: picture, tip and callback stay as they are.
  data.uFlags = NIF_INFO;
  // Only size() units are copied; the terminator comes from the zeroed record, and the setters'
  // cuts bound the length.
  std::memcpy(data.szInfo, FBalloonHint.data(), FBalloonHint.size() * sizeof(wchar_t));
  std::memcpy(data.szInfoTitle, FBalloonTitle.data(), FBalloonTitle.size() * sizeof(wchar_t));
  data.uTimeout = FBalloonTimeout;
  data.dwInfoFlags = FBalloonFlags;
  return ShellNotifyIcon(NIM_MODIFY, data) != FALSE;
}

void TTrayIcon::SetVisible(bool value) {
  if (value == FVisible) return;
  // A request to show an icon that has no picture is stored as false, so the caller can ask again
  // once there is one.
  FVisible = value && CurrentIconHandle() != nullptr;
  if (FReadingState) return;
  if (FVisible) {
    ShellNotify(naAdd);
  } else if (FRegistered) {
    ShellNotify(naDelete);
  }
}

void TTrayIcon::ReadState() {
  if (FReadingState) return;
  FReadingState = true;
  // A description that stores no tip leaves it empty.
  SetTipHelp("");
}

void TTrayIcon::Loaded() {
  FReadingState = false;
  // Does nothing for an icon recorded as invisible, since naAdd returns early then.
  ShellNotify(naAdd);
}

HICON TTrayIcon::CurrentIconHandle() const {
  if (FIcon.Handle()) return FIcon.Handle();
  if (const HWND form = OwnerForm()) {
    for (const WPARAM size : {ICON_BIG, ICON_SMALL}) {
      if (auto icon = reinterpret_cast<HICON>(SendMessageW(form, WM_GETICON, size, 0))) return icon;
    }
  }
  return ProgramIcon(isBig);
}

void TTrayIcon::ShellNotify(TNotifyAction action) {
  FNotifyData.hIcon = CurrentIconHandle();
  std::memset(FNotifyData.szTip, 0, sizeof FNotifyData.szTip);
  std::memcpy(FNotifyData.szTip, FTipHelp.data(), std::min(FTipHelp.size(), MaxTipBytes));
  FNotifyData.uFlags = NIF_MESSAGE | NIF_ICON | (FTipHelp.empty() ? 0 : NIF_TIP);
  switch (action) {
    case naAdd:
      if (!FVisible) return;
      // Set only on an add; later modifies and deletes reuse this window, which with uID
      // identifies the icon to the shell.
      FNotifyData.hWnd = CallbackWindow().Handle();
      if (!ShellNotifyIcon(NIM_ADD, FNotifyData)) throw ENotifyIconError();
      FRegistered = true;
      break;
    case naModify:
      if (!ShellNotifyIcon(NIM_MODIFY, FNotifyData)) throw ENotifyIconError();
      break;
    case naDelete:
      // The result is ignored: the icon counts as unregistered even when the shell did not know
      // it, which TaskbarCreated relies on.
      ShellNotifyIcon(NIM_DELETE, FNotifyData);
      FRegistered = false;
      break;
  }
}

void TTrayIcon::Notification(TFreeNotifier& component) {
  // One menu may serve both buttons, so each field is tested on its own.
  if (FLBPopupMenu && FLBPopupMenu == &component) FLBPopupMenu = nullptr;
  if (FRBPopupMenu && FRBPopupMenu == &component) FRBPopupMenu = nullptr;
  if (FAnimateIcons && FAnimateIcons == &component) FAnimateIcons = nullptr;
}

void TTrayIcon::IconChanged() {
  if (FRegistered) ShellNotify(naModify);
}

// Ends the free notification only when no field still points to the component, for instance a menu
// taken from the left button but still set for the right.
void TTrayIcon::ReleaseIfUnused(TFreeNotifier* component) {
  if (!component || component == FLBPopupMenu || component == FRBPopupMenu ||
      component == FAnimateIcons) {
    return;
  }
  component->RemoveFreeNotification(*this);
}

HWND TTrayIcon::OwnerForm() const {
  const HWND window = FOwner ? FOwner->Handle() : nullptr;
  // A child window does not count as a form: it lends no icon and is not brought to the
  // foreground, though MenuWindow still uses it.
  if (!window || (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) return nullptr;
  return window;
}

HWND TTrayIcon::MenuWindow() const {
  if (FOwner && FOwner->Handle()) return FOwner->Handle();
  return CallbackWindow().Handle();
}

void TTrayIcon::WMIconNotify(UINT mouseMessage) {
  if (!FEnabled) return;
  const BusyScope busy(*this);
  POINT at{};
  GetCursorPos(&at);
  switch (mouseMessage) {
    case WM_MOUSEMOVE:
      // The handler is copied before the call, here and for the other events, so it may replace or
      // clear its own event while it runs.
      if (auto handler = OnMouseMove) handler(*this, 0, at.x, at.y);
      break;
    case WM_LBUTTONDOWN:
      ButtonDown(mbLeft, &TTrayIcon::FLBPopupMenu, at);
      break;
    case WM_LBUTTONUP:
      LeftButtonUp(at);
      break;
    case WM_LBUTTONDBLCLK:
      // The release that follows ends the wait's click instead of starting one.
      FClickPending = true;
      if (auto handler = OnDblClick) handler(*this);
      break;
    case WM_RBUTTONDOWN:
      ButtonDown(mbRight, &TTrayIcon::FRBPopupMenu, at);
      break;
    case WM_MBUTTONDOWN:
      ButtonDown(mbMiddle, nullptr, at);
      break;
    case NIN_BALLOONUSERCLICK:
      if (auto handler = OnBalloonClick) handler(*this);
      break;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (auto handler = OnMouseUp) {
        const TMouseButton button = mouseMessage == WM_RBUTTONUP ? mbRight : mbMiddle;
        handler(*this, button, ShiftOf(button), at.x, at.y);
      }
      break;
    default:
      break;
  }
}

void TTrayIcon::ButtonDown(TMouseButton button, TPopupMenu* TTrayIcon::*menu, POINT at) {
  // The menu comes as a pointer to the member, not its value, so that OpenMenu can read the field
  // again later. A menu that opens takes the place of OnMouseDown.
  if (menu && this->*menu && FAutoPopup) {
    OpenMenu(menu, at);
    return;
  }
  if (auto handler = OnMouseDown) handler(*this, button, ShiftOf(button), at.x, at.y);
}

void TTrayIcon::LeftButtonUp(POINT at) {
  if (auto handler = OnMouseUp) {
    handler(*this, mbLeft, ssLeft, at.x, at.y);
  } else if (OnClick && !FClickPending) {
    // Started before the flag is set: if the thread cannot be created, the exception leaves no
    // click pending.
    StartClickWait();
    FClickPending = true;
  } else {
    // In a double click the first release starts the wait, the double-click message keeps the flag
    // set, and the second release ends here, cancelling the wait before OnClick is raised.
    DropClick();
  }
}

void TTrayIcon::OpenMenu(TPopupMenu* TTrayIcon::*menu, POINT at) {
  if (const HWND form = OwnerForm()) {
    // Without this the menu stays open when the user clicks elsewhere.
    SetForegroundWindow(form);
    ProcessMessages();
    // A dispatched message may have freed the icon; the caller's BusyScope keeps its memory valid
    // for this test.
    if (FreePending()) return;
  }
  // The menu may have gone while messages ran.
  if (TPopupMenu* popup = this->*menu) popup->Popup(MenuWindow(), at.x, at.y);
}

void TTrayIcon::StartClickWait() {
  // The old wait is cancelled and joined first, so an icon never has two running.
  FClickWait.reset();
  FClickWait = std::make_unique<TSingleClick>(
      CallbackWindow().Handle(), TCallbackWindow::SingleClickDoneMessage, NextClickSerial());
}

void TTrayIcon::DropClick() {
  FClickPending = false;
  FClickWait.reset();
}

bool TTrayIcon::SingleClickDone(WPARAM serial) {
  if (!FClickWait || FClickWait->Serial() != serial) return false;
  // The click's handler may let the icon go, as a mouse message's may.
  const BusyScope busy(*this);
  // Wait and flag are cleared before the handler runs, so a click arriving while it shows a dialog
  // starts afresh.
  FClickWait.reset();
  const bool single = std::exchange(FClickPending, false);
  if (single) {
    if (auto handler = OnClick) handler(*this);
  }
  // True also when no event was raised: the serial was ours, and the callback window stops
  // searching its list, which the handler may have changed.
  return true;
}

void TTrayIcon::TaskbarCreated() {
  // While properties are being read, the add is left to Loaded.
  if (!FVisible || FReadingState) return;
  // The new taskbar knows none of our icons; a delete first keeps an add
  // from being refused where the shell kept the icon after all.
  ShellNotify(naDelete);
  ShellNotify(naAdd);
}

}  // namespace zarn
