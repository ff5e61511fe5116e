#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <functional>

namespace zarn {

// The first (version 1) form of NOTIFYICONDATAA, the one every shell
// accepts: 88 bytes in the 32-bit program, 104 with 64-bit handles.
struct TNotifyIconData {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  CHAR szTip[64];
};

static_assert(sizeof(TNotifyIconData) == NOTIFYICONDATAA_V1_SIZE);
static_assert(offsetof(TNotifyIconData, hWnd) == offsetof(NOTIFYICONDATAA, hWnd));
static_assert(offsetof(TNotifyIconData, uID) == offsetof(NOTIFYICONDATAA, uID));
static_assert(offsetof(TNotifyIconData, uFlags) == offsetof(NOTIFYICONDATAA, uFlags));
static_assert(offsetof(TNotifyIconData, uCallbackMessage) ==
              offsetof(NOTIFYICONDATAA, uCallbackMessage));
static_assert(offsetof(TNotifyIconData, hIcon) == offsetof(NOTIFYICONDATAA, hIcon));
static_assert(offsetof(TNotifyIconData, szTip) == offsetof(NOTIFYICONDATAA, szTip));
#if defined(_WIN64)
static_assert(sizeof(TNotifyIconData) == 104);
static_assert(offsetof(TNotifyIconData, hWnd) == 8 && offsetof(TNotifyIconData, uID) == 16 &&
              offsetof(TNotifyIconData, uFlags) == 20 &&
              offsetof(TNotifyIconData, uCallbackMessage) == 24 &&
              offsetof(TNotifyIconData, hIcon) == 32 && offsetof(TNotifyIconData, szTip) == 40);
#else
static_assert(sizeof(TNotifyIconData) == 88);
static_assert(offsetof(TNotifyIconData, hWnd) == 4 && offsetof(TNotifyIconData, uID) == 8 &&
              offsetof(TNotifyIconData, uFlags) == 12 &&
              offsetof(TNotifyIconData, uCallbackMessage) == 16 &&
              offsetof(TNotifyIconData, hIcon) == 20 && offsetof(TNotifyIconData, szTip) == 24);
#endif

// Shell_NotifyIconA with the record; while a hook is set the hook takes the
// call instead and gives the result (tests record what is sent).
BOOL ShellNotifyIcon(DWORD message, TNotifyIconData& data);

using TShellNotifyHook = std::function<BOOL(DWORD message, const TNotifyIconData& data)>;
// Returns the hook it replaces; an empty hook restores the shell.
TShellNotifyHook SetShellNotifyHook(TShellNotifyHook hook);

}  // namespace zarn
