/*
 * Compares the minute after the last checked one with the clock's minute, and from the gap in
 * either direction decides what to check, skip or wait for.
 */
#include "engine/calendar/minute_plan.h"

#include <algorithm>

namespace zarn {

MinutePlan PlanMinutes(std::int64_t lastChecked, std::int64_t nowMs) {
  MinutePlan plan;
  const std::int64_t meantFor = lastChecked + 1;
  const std::int64_t current = WallMinuteOfMs(nowMs);
  const std::int64_t setBack = meantFor - current;
  // With 100 checked last, a clock at 96 just waits; at 95 the stretch counts as repeated.
  if (setBack > kMaxSetBackMinutes) {
    plan.kind = setBack <= kMaxClockChangeMinutes ? MinutePlan::Kind::mpRepeatedStretch
                                                  : MinutePlan::Kind::mpClockSetBack;
    return plan;
  }
  const bool windowOpen = nowMs - current * kMsPerMinute >= kCheckWindowStartMs;
  // Before second 2 the current minute is left for a later tick.
  const std::int64_t lastDue = windowOpen ? current : current - 1;
  if (lastDue < meantFor) return plan;

  const std::int64_t late = current - meantFor;
  if (late > kMaxClockChangeMinutes) {
    plan.kind = MinutePlan::Kind::mpSkipForward;
    plan.skippedFirst = meantFor;
    plan.skippedLast = current - 1;
    return plan;
  }
  // From 101, a clock at 106 still checks minutes singly; at 107 they go together.
  plan.kind = late > kMaxCatchUpMinutes ? MinutePlan::Kind::mpCheckTogether : MinutePlan::Kind::mpCheck;
  plan.firstMinute = meantFor;
  plan.lastMinute = lastDue;
  return plan;
}

std::int64_t DelayUntilNextCheck(std::int64_t lastChecked, std::int64_t nowMs,
                                 std::int64_t minimumMs) {
  const std::int64_t target = (lastChecked + 1) * kMsPerMinute + kAimOffsetMs;
  // A target already past gives a negative difference, so minimumMs applies.
  return std::max(minimumMs, target - nowMs);
}

}  // namespace zarn
