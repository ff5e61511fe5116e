#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "base/process_hook.h"
#include "engine/system.h"
#include "platform/win32_handle.h"

namespace zarn {

// A timer on the thread that creates it, ticking through a hidden
// message-only window. It starts disabled with an interval of 1000 ms. An
// exception that leaves onTick is shown in the error box and the timer runs
// on; while such a box is open, further failures of any timer open none.
// When the system refuses to arm it, SetInterval or SetEnabled raises the
// system's message and the timer is left disabled.
class Win32Timer : public ITimer {
 public:
  explicit Win32Timer(std::function<void()> onTick);
  ~Win32Timer() override;
  Win32Timer(const Win32Timer&) = delete;
  Win32Timer& operator=(const Win32Timer&) = delete;

  // The same value changes nothing; another restarts the countdown.
  void SetInterval(std::uint32_t milliseconds) override;
  std::uint32_t Interval() const override { return FInterval; }
  // Enabling starts a countdown of one interval; disabling stops it.
  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return FEnabled; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Arms the system timer from now on, or stops it, as the state says.
  void Update();
  void Tick();

  std::function<void()> FOnTick;
  std::uint32_t FInterval = 1000;
  bool FEnabled = false;
  UniqueWindow FWindow;
};

// SetTimer for every Win32Timer; while set, the hook takes the call and
// gives the result (tests make the system refuse a timer).
using TArmTimerSignature = UINT_PTR(HWND window, UINT_PTR id, UINT milliseconds);
TProcessHook<TArmTimerSignature>& ArmTimerHook();

}  // namespace zarn
