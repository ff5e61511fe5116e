#include "engine/scheduler/wake_time.h"

#include <algorithm>

#include "engine/calendar/next_run.h"
#include "engine/scheduler/cron_task.h"
#include "engine/system.h"

namespace zarn {

std::int64_t UtcSecondsOfWallMinute(ISystem& system, std::int64_t wall, std::int64_t notBefore) {
  const std::int64_t local = UtcSecondsOfWall(wall, 0);
  // A day either side holds the offsets in force around the minute; each
  // that shows it there is a pass of it.
  std::optional<std::int64_t> first;
  for (const std::int64_t probe : {local - kSecondsPerDay, local + kSecondsPerDay}) {
    const std::int64_t utc = UtcSecondsOfWall(wall, system.UtcOffsetMinutes(probe));
    if (WallMinuteOfUtc(utc, system.UtcOffsetMinutes(utc)) != wall) continue;
    const bool better = !first || (*first < notBefore ? utc > *first : utc >= notBefore && utc < *first);
    if (better) first = utc;
  }
  // A minute the clock skips has no moment of its own: the jump's end.
  return first.value_or(UtcSecondsOfWall(wall, system.UtcOffsetMinutes(local - kSecondsPerDay)));
}

std::optional<CalendarMinute> NextWakeMinute(const std::vector<const TCronTask*>& tasks,
                                             const CalendarMinute& from, LocalZone& zone) {
  std::optional<CalendarMinute> first;
  for (const TCronTask* task : tasks) {
    const std::vector<CalendarMinute> next = NextRuns(task->Slots(), from, 1, zone);
    if (!next.empty() && (!first || next.front() < *first)) first = next.front();
  }
  return first;
}

}  // namespace zarn
