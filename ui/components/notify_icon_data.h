#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <functional>
#include "base/process_hook.h"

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
// The word size decides every offset after cbSize.
constexpr bool kWideHandles = sizeof(void*) == 8;

static_assert(sizeof(TNotifyIconData) == (kWideHandles ? 104 : 88));
static_assert(offsetof(TNotifyIconData, hWnd) == (kWideHandles ? 8 : 4) &&
              offsetof(TNotifyIconData, uID) == (kWideHandles ? 16 : 8) &&
              offsetof(TNotifyIconData, uFlags) == (kWideHandles ? 20 : 12) &&
              offsetof(TNotifyIconData, uCallbackMessage) == (kWideHandles ? 24 : 16) &&
              offsetof(TNotifyIconData, hIcon) == (kWideHandles ? 32 : 20) &&
              offsetof(TNotifyIconData, szTip) == (kWideHandles ? 40 : 24));

// The record that carries a balloon (NOTIFYICONDATAW up to dwInfoFlags, the
// form shells from Windows 2000 on read): 936 bytes in the 32-bit program,
// 952 with 64-bit handles. Wide, so that a task's name shows in full. Sent
// only as a change of its own, with NIF_INFO, so its tip is never read.
struct TNotifyIconBalloonData {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  UINT uTimeout;  // uVersion for NIM_SETVERSION, which we never send
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
};

static_assert(sizeof(TNotifyIconBalloonData) == NOTIFYICONDATAW_V2_SIZE);
static_assert(offsetof(TNotifyIconBalloonData, hWnd) == offsetof(NOTIFYICONDATAW, hWnd) &&
              offsetof(TNotifyIconBalloonData, uID) == offsetof(NOTIFYICONDATAW, uID) &&
              offsetof(TNotifyIconBalloonData, uFlags) == offsetof(NOTIFYICONDATAW, uFlags) &&
              offsetof(TNotifyIconBalloonData, hIcon) == offsetof(NOTIFYICONDATAW, hIcon) &&
              offsetof(TNotifyIconBalloonData, szTip) == offsetof(NOTIFYICONDATAW, szTip));
static_assert(offsetof(TNotifyIconBalloonData, szInfo) == offsetof(NOTIFYICONDATAW, szInfo));
static_assert(offsetof(TNotifyIconBalloonData, uTimeout) == offsetof(NOTIFYICONDATAW, uTimeout));
static_assert(offsetof(TNotifyIconBalloonData, szInfoTitle) ==
              offsetof(NOTIFYICONDATAW, szInfoTitle));
static_assert(offsetof(TNotifyIconBalloonData, dwInfoFlags) ==
              offsetof(NOTIFYICONDATAW, dwInfoFlags));
static_assert(sizeof(TNotifyIconBalloonData) == (kWideHandles ? 952 : 936));
static_assert(offsetof(TNotifyIconBalloonData, hWnd) == (kWideHandles ? 8 : 4) &&
              offsetof(TNotifyIconBalloonData, uID) == (kWideHandles ? 16 : 8) &&
              offsetof(TNotifyIconBalloonData, uFlags) == (kWideHandles ? 20 : 12) &&
              offsetof(TNotifyIconBalloonData, szInfo) == (kWideHandles ? 304 : 288) &&
              offsetof(TNotifyIconBalloonData, uTimeout) == (kWideHandles ? 816 : 800) &&
              offsetof(TNotifyIconBalloonData, szInfoTitle) == (kWideHandles ? 820 : 804) &&
              offsetof(TNotifyIconBalloonData, dwInfoFlags) == (kWideHandles ? 948 : 932));

// Shell_NotifyIconA with the record; while a hook is set the hook takes the
// call instead and gives the result (tests record what is sent).
BOOL ShellNotifyIcon(DWORD message, TNotifyIconData& data);

using TShellNotifySignature = BOOL(DWORD message, const TNotifyIconData& data);
TProcessHook<TShellNotifySignature>& ShellNotifyHook();

// The same seam for the balloon's record (Shell_NotifyIconW), with a hook of
// its own.
BOOL ShellNotifyIcon(DWORD message, TNotifyIconBalloonData& data);

using TShellBalloonSignature = BOOL(DWORD message, const TNotifyIconBalloonData& data);
TProcessHook<TShellBalloonSignature>& ShellBalloonHook();

}  // namespace zarn
