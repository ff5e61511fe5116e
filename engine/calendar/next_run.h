#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/calendar/local_zone.h"
#include "engine/date_time.h"
#include "engine/fields/schedule_slots.h"

namespace zarn {

// The first `count` minutes at or after `from` at which a task with these
// slots is due by the scheduler's own rule, ScheduleSlots::Matches. None only
// when the task can never be due: the search gives up 400 years after the
// last run it found, since the calendar and its weekdays repeat every 400
// years.
std::vector<CalendarMinute> NextRuns(const ScheduleSlots& slots, const CalendarMinute& from,
                                     std::size_t count);

// The same on the local clock, as the scheduler runs them: a run due in
// minutes a forward jump of the clock skips is the first minute after the
// jump (once, however many minutes of the jump were due); after a set-back
// the repeated minutes run again for a task that follows the clock. A start
// inside the repeated minutes is taken as their first pass. The changes
// come from `zone`, which keeps them for the next search.
std::vector<CalendarMinute> NextRuns(const ScheduleSlots& slots, const CalendarMinute& from,
                                     std::size_t count, LocalZone& zone);

}  // namespace zarn
