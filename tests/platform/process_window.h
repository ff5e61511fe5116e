#pragma once

#include <windows.h>

#include <cwchar>
#include <string>
#include <string_view>

namespace zarn::wintest {

namespace process_window_detail {

struct TWanted {
  DWORD process;
  const wchar_t* className;
  const std::wstring* titlePart;
  HWND window;
};

inline BOOL CALLBACK Match(HWND window, LPARAM param) {
  auto& wanted = *reinterpret_cast<TWanted*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (process != wanted.process || std::wcscmp(className, wanted.className) != 0) return TRUE;
  if (!wanted.titlePart->empty()) {
    // A hung window is passed over, not waited for.
    wchar_t title[512] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(title), SMTO_ABORTIFHUNG, 1000, nullptr);
    if (std::wstring_view(title).find(*wanted.titlePart) == std::wstring_view::npos) return TRUE;
  }
  wanted.window = window;
  return FALSE;
}

}  // namespace process_window_detail

// The first top-level window of the process with this class whose caption
// holds titlePart (any caption when empty); null when there is none yet.
inline HWND FindProcessWindow(DWORD process, const wchar_t* className, const std::wstring& titlePart = {}) {
  process_window_detail::TWanted wanted{process, className, &titlePart, nullptr};
  EnumWindows(&process_window_detail::Match, reinterpret_cast<LPARAM>(&wanted));
  return wanted.window;
}

}  // namespace zarn::wintest
