#pragma once

#include <cstdint>

#include "platform/win32_handle.h"

namespace zarn {

// A waitable timer that resumes the PC from sleep at a moment; its firing
// itself does nothing here (the minute timer checks the tasks after the
// wake).
class TWakeTimer {
 public:
  // Sets the timer for the moment (seconds since 1970-01-01 00:00 UTC),
  // replacing an earlier one. False when the system will not wake for it:
  // it has no wake timers, or the active power plan forbids them for the
  // current power source.
  bool Set(std::int64_t utcSeconds);
  void Cancel();
  // The timer, signalled when it fires; none before the first Set.
  HANDLE Handle() const { return FTimer.Get(); }

 private:
  UniqueKernelObject FTimer;
};

// Whether the active power plan lets timers wake the PC on the current
// power source; true where the plan cannot be read.
bool PowerPlanAllowsWakeTimers();

}  // namespace zarn
