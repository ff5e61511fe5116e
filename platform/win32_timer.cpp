#include "platform/win32_timer.h"

#include <utility>

#include "platform/error_box.h"
#include "platform/win32_error.h"

namespace zarn {
namespace {

constexpr wchar_t kWindowClass[] = L"ZarnTimerWindow";
constexpr UINT_PTR kTimerId = 1;

void RegisterWindowClass(WNDPROC procedure) {
  // A failed registration throws out of the initialiser, so the next timer
  // tries again.
  [[maybe_unused]] static const bool registered = [procedure] {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      RaiseLastError("RegisterClassEx");
    }
    return true;
  }();
}

UINT_PTR ArmTimer(HWND window, UINT_PTR id, UINT milliseconds) {
  if (const auto& hook = ArmTimerHook()) return hook(window, id, milliseconds);
  return SetTimer(window, id, milliseconds, nullptr);
}

}  // namespace

Win32Timer::Win32Timer(std::function<void()> onTick) : FOnTick(std::move(onTick)) {
  RegisterWindowClass(&Win32Timer::WindowProc);
  FWindow = UniqueWindow(CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleW(nullptr), nullptr));
  if (!FWindow) RaiseLastError("CreateWindowEx");
  SetWindowLongPtrW(FWindow.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Timer::~Win32Timer() {
  KillTimer(FWindow.Get(), kTimerId);
  SetWindowLongPtrW(FWindow.Get(), GWLP_USERDATA, 0);
}

void Win32Timer::SetInterval(std::uint32_t milliseconds) {
  if (milliseconds == FInterval) return;
  FInterval = milliseconds;
  Update();
}

void Win32Timer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Update();
}

void Win32Timer::Update() {
  KillTimer(FWindow.Get(), kTimerId);
  if (FEnabled && FInterval > 0 && ArmTimer(FWindow.Get(), kTimerId, FInterval) == 0) {
    // A timer the system refused never ticks: it must not say it is enabled.
    FEnabled = false;
    RaiseLastError("SetTimer");
  }
}

void Win32Timer::Tick() {
  // A tail call: the tick may free this timer (its owner closed), so it runs
  // a copy of the handler and touches nothing of the timer after it.
  const std::function<void()> onTick = FOnTick;
  try {
    onTick();
  } catch (...) {
    ShowCurrentException();
  }
}

TProcessHook<TArmTimerSignature>& ArmTimerHook() {
  static TProcessHook<TArmTimerSignature> hook;
  return hook;
}

LRESULT CALLBACK Win32Timer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimerId) {
    if (auto* timer = reinterpret_cast<Win32Timer*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      timer->Tick();
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace zarn
