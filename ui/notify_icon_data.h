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

// The fields every form of the record shares lie where the shell's own
// record has them.
template <class TRecord>
constexpr bool SharesTheShellsHead() {
  return offsetof(TRecord, hWnd) == offsetof(NOTIFYICONDATAA, hWnd) &&
         offsetof(TRecord, uID) == offsetof(NOTIFYICONDATAA, uID) &&
         offsetof(TRecord, uFlags) == offsetof(NOTIFYICONDATAA, uFlags) &&
         offsetof(TRecord, uCallbackMessage) == offsetof(NOTIFYICONDATAA, uCallbackMessage) &&
         offsetof(TRecord, hIcon) == offsetof(NOTIFYICONDATAA, hIcon) &&
         offsetof(TRecord, szTip) == offsetof(NOTIFYICONDATAA, szTip);
}

static_assert(sizeof(TNotifyIconData) == NOTIFYICONDATAA_V1_SIZE);
static_assert(SharesTheShellsHead<TNotifyIconData>());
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

// The record that carries a balloon (NOTIFYICONDATAA up to dwInfoFlags, the
// form shells from Windows 2000 on read): 488 bytes in the 32-bit program,
// 504 with 64-bit handles. Sent only as a change of its own, with NIF_INFO.
struct TNotifyIconBalloonData {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  CHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  CHAR szInfo[256];
  UINT uTimeout;  // uVersion for NIM_SETVERSION, which we never send
  CHAR szInfoTitle[64];
  DWORD dwInfoFlags;
};

static_assert(sizeof(TNotifyIconBalloonData) == NOTIFYICONDATAA_V2_SIZE);
static_assert(SharesTheShellsHead<TNotifyIconBalloonData>());
static_assert(offsetof(TNotifyIconBalloonData, szInfo) == offsetof(NOTIFYICONDATAA, szInfo));
static_assert(offsetof(TNotifyIconBalloonData, uTimeout) == offsetof(NOTIFYICONDATAA, uTimeout));
static_assert(offsetof(TNotifyIconBalloonData, szInfoTitle) == offsetof(NOTIFYICONDATAA, szInfoTitle));
static_assert(offsetof(TNotifyIconBalloonData, dwInfoFlags) == offsetof(NOTIFYICONDATAA, dwInfoFlags));
#if defined(_WIN64)
static_assert(sizeof(TNotifyIconBalloonData) == 504);
static_assert(offsetof(TNotifyIconBalloonData, hWnd) == 8 && offsetof(TNotifyIconBalloonData, uID) == 16 &&
              offsetof(TNotifyIconBalloonData, uFlags) == 20 &&
              offsetof(TNotifyIconBalloonData, szInfo) == 176 &&
              offsetof(TNotifyIconBalloonData, uTimeout) == 432 &&
              offsetof(TNotifyIconBalloonData, szInfoTitle) == 436 &&
              offsetof(TNotifyIconBalloonData, dwInfoFlags) == 500);
#else
static_assert(sizeof(TNotifyIconBalloonData) == 488);
static_assert(offsetof(TNotifyIconBalloonData, hWnd) == 4 && offsetof(TNotifyIconBalloonData, uID) == 8 &&
              offsetof(TNotifyIconBalloonData, uFlags) == 12 &&
              offsetof(TNotifyIconBalloonData, szInfo) == 160 &&
              offsetof(TNotifyIconBalloonData, uTimeout) == 416 &&
              offsetof(TNotifyIconBalloonData, szInfoTitle) == 420 &&
              offsetof(TNotifyIconBalloonData, dwInfoFlags) == 484);
#endif

// Shell_NotifyIconA with the record; while a hook is set the hook takes the
// call instead and gives the result (tests record what is sent).
BOOL ShellNotifyIcon(DWORD message, TNotifyIconData& data);

using TShellNotifyHook = std::function<BOOL(DWORD message, const TNotifyIconData& data)>;
// Returns the hook it replaces; an empty hook restores the shell.
TShellNotifyHook SetShellNotifyHook(TShellNotifyHook hook);

// The same seam for the balloon's record, with a hook of its own.
BOOL ShellNotifyIcon(DWORD message, TNotifyIconBalloonData& data);

using TShellBalloonHook = std::function<BOOL(DWORD message, const TNotifyIconBalloonData& data)>;
TShellBalloonHook SetShellBalloonHook(TShellBalloonHook hook);

}  // namespace zarn
