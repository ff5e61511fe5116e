/*
 * Arms a waitable timer that can wake the PC and tells whether a wake can be expected. Set creates
 * the timer on first use and reuses it afterwards; Cancel stops it but keeps the handle. The power
 * plan is asked last, so a false from Set can still leave the timer armed.
 */
#include "platform/wake_timer.h"

#include <windows.h>

#include <powrprof.h>

#include "platform/local_clock.h"

namespace zarn {
namespace {

// Windows' "allow wake timers" setting of the sleep settings.
constexpr GUID kSleepSubgroup = {0x238c9fa8, 0x0aad, 0x41ed, {0x83, 0xf4, 0x97, 0xbe, 0x24, 0x2c, 0x8f, 0x20}};
constexpr GUID kAllowWakeTimers = {0xbd3b718a, 0x0680, 0x4d9d, {0x8a, 0xb2, 0xe1, 0xd2, 0xb4, 0xac, 0x80, 0x6d}};

}  // namespace

bool PowerPlanAllowsWakeTimers() {
  GUID* scheme = nullptr;
  if (PowerGetActiveScheme(nullptr, &scheme) != ERROR_SUCCESS || !scheme) return true;
  SYSTEM_POWER_STATUS status{};
  // A failed query or an unknown line status (255) counts as mains power.
  const bool onBattery = GetSystemPowerStatus(&status) && status.ACLineStatus == 0;
  DWORD allowed = 1;
  const DWORD read = onBattery ? PowerReadDCValueIndex(nullptr, scheme, &kSleepSubgroup, &kAllowWakeTimers, &allowed)
                               : PowerReadACValueIndex(nullptr, scheme, &kSleepSubgroup, &kAllowWakeTimers, &allowed);
  LocalFree(scheme);
  // Only a setting that was read and is 0 forbids waking.
  return read != ERROR_SUCCESS || allowed != 0;
}

bool TWakeTimer::Set(std::int64_t utcSeconds) {
  if (!FTimer) FTimer.Reset(CreateWaitableTimerW(nullptr, TRUE, nullptr));
  if (!FTimer) return false;
  LARGE_INTEGER due{};
  due.QuadPart = FileTimeTicksOf(utcSeconds);
  // Cleared first, because a successful call is told apart below by its last error, and a stale
  // one would mislead.
  SetLastError(ERROR_SUCCESS);
  if (!SetWaitableTimer(FTimer.Get(), &due, 0, nullptr, nullptr, TRUE)) return false;
  // Set, but as a plain timer: this machine cannot wake for it.
  if (GetLastError() == ERROR_NOT_SUPPORTED) return false;
  return PowerPlanAllowsWakeTimers();
}

void TWakeTimer::Cancel() {
  if (FTimer) CancelWaitableTimer(FTimer.Get());
}

}  // namespace zarn
