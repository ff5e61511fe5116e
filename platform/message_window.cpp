/*
 * Creates a window that only receives messages and ties it to its owner object. Its parent
 * HWND_MESSAGE keeps it off the screen and out of broadcasts.
 */
#include "platform/message_window.h"

#include "platform/win32_error.h"

namespace zarn {

UniqueWindow CreateMessageWindow(const wchar_t* className, WNDPROC procedure, void* owner) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className;
  // A class already there is the same one: one procedure per class name.
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    RaiseLastError("RegisterClassEx");
  }
  UniqueWindow window(CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
  if (!window) RaiseLastError("CreateWindowEx");
  // Stored only after creation, so messages sent during CreateWindowExW, such as WM_NCCREATE,
  // reach procedure while the user data is still 0.
  SetWindowLongPtrW(window.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  return window;
}

}  // namespace zarn
