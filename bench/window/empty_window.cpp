// empty_window.exe: the smallest Win32 window program, the baseline the start
// of zarn.exe is measured against. It shows one window and runs its loop.
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// The command line is the window's caption.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"ZarnEmptyWindow";
  RegisterClassW(&windowClass);
  // An ANSI caption on a Unicode class is converted by the system.
  const HWND window = CreateWindowA("ZarnEmptyWindow", commandLine, WS_OVERLAPPEDWINDOW, 0, 0, 386, 234,
                                    nullptr, nullptr, instance, nullptr);
  ShowWindow(window, showCommand);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
