/*
 * Works out which minutes are due for a check and how long to wait for the next one. Both answers
 * start from lastChecked, the newest minute already handled, and no state is kept here. After
 * acting on a plan the caller must advance lastChecked, or the same minutes come due again.
 */
#include "engine/minute_plan.h"

#include <algorithm>

namespace zarn {

std::int64_t MinuteOf(std::int64_t wallMs) { return FloorDiv(wallMs, kMsPerMinute); }

MinutePlan PlanMinutes(std::int64_t lastChecked, std::int64_t nowMs) {
  MinutePlan plan;
  const std::int64_t current = MinuteOf(nowMs);
  const std::int64_t setBack = lastChecked - current;
  // A smaller set-back falls through to the untouched plan below, so its minutes are not checked
  // twice.
  if (setBack > kMaxSetBackMinutes) {
    plan.kind = setBack <= kMaxClockChangeMinutes ? MinutePlan::Kind::kRepeatedStretch
                                                  : MinutePlan::Kind::kClockSetBack;
    return plan;
  }
  const bool windowOpen = nowMs - current * kMsPerMinute >= kCheckWindowStartMs;
  // With minute 100 checked and the clock in minute 103, minutes 101 to 102 are due until the
  // window opens, then 101 to 103.
  const std::int64_t lastDue = windowOpen ? current : current - 1;
  if (lastDue <= lastChecked) return plan;

  const std::int64_t firstDueMs = (lastChecked + 1) * kMsPerMinute + kCheckWindowStartMs;
  const std::int64_t lateMs = nowMs - firstDueMs;
  if (lateMs > kMaxClockChangeMinutes * kMsPerMinute) {
    plan.kind = MinutePlan::Kind::kSkipForward;
    plan.skippedFirst = lastChecked + 1;
    plan.skippedLast = current - 1;
    return plan;
  }
  plan.kind = lateMs > kMaxCatchUpMs ? MinutePlan::Kind::kCheckTogether : MinutePlan::Kind::kCheck;
  plan.firstMinute = lastChecked + 1;
  plan.lastMinute = lastDue;
  return plan;
}

std::int64_t DelayUntilNextCheck(std::int64_t lastChecked, std::int64_t nowMs,
                                 std::int64_t minimumMs) {
  const std::int64_t target = (lastChecked + 1) * kMsPerMinute + kAimOffsetMs;
  // An overdue check makes the difference negative, and minimumMs takes its place.
  return std::max(minimumMs, target - nowMs);
}

}  // namespace zarn
