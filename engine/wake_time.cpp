#include "engine/wake_time.h"

#include <algorithm>

#include "engine/cron_task.h"
#include "engine/next_run.h"
#include "engine/system.h"

namespace zarn {
namespace {

constexpr std::int64_t kUnixEpochMinute = kUnixEpochDay * kMinutesPerDay;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

std::int64_t UtcSecondsOfWallMinute(ISystem& system, std::int64_t wall, std::int64_t notBefore) {
  const std::int64_t local = (wall - kUnixEpochMinute) * 60;
  // A day either side holds the offsets in force around the minute; each
  // that shows it there is a pass of it.
  std::optional<std::int64_t> first;
  for (const std::int64_t probe : {local - kSecondsPerDay, local + kSecondsPerDay}) {
    const std::int64_t utc = local - std::int64_t{system.UtcOffsetMinutes(probe)} * 60;
    if (utc + std::int64_t{system.UtcOffsetMinutes(utc)} * 60 != local) continue;
    const bool better = !first || (*first < notBefore ? utc > *first : utc >= notBefore && utc < *first);
    if (better) first = utc;
  }
  // A minute the clock skips has no moment of its own: the jump's end.
  return first.value_or(local - std::int64_t{system.UtcOffsetMinutes(local - kSecondsPerDay)} * 60);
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
