/*
 * Finds the earliest next run among tasks by searching one run ahead for each and keeping the
 * smallest.
 */
#include "engine/scheduler/wake_time.h"

#include <algorithm>

#include "engine/calendar/local_zone.h"
#include "engine/calendar/next_run.h"
#include "engine/scheduler/cron_task.h"
#include "engine/system.h"

namespace zarn {

std::optional<CalendarMinute> NextWakeMinute(const std::vector<const TCronTask*>& tasks,
                                             const CalendarMinute& from, LocalZone& zone) {
  std::optional<CalendarMinute> first;
  for (const TCronTask* task : tasks) {
    const std::vector<CalendarMinute> next = NextRuns(task->Slots(), from, 1, zone);
    // A task without a next run is passed over; an empty tasks list leaves first unset.
    if (!next.empty() && (!first || next.front() < *first)) first = next.front();
  }
  return first;
}

}  // namespace zarn
