#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/date_time.h"
#include "engine/local_zone.h"

namespace zarn {

class TCronTask;

// The minute at or after a moment: the moment's own minute only at second 0.
CalendarMinute MinuteAtOrAfter(TDateTime moment);
// The date-time at the start of the minute.
TDateTime DateTimeOf(const CalendarMinute& minute);

// The slots a task's five fields set, one bit per value (bit v for value v).
struct ScheduleSlots {
  std::uint64_t minutes = 0;
  std::uint32_t hours = 0;
  std::uint32_t days = 0;     // bits 1..31
  std::uint16_t months = 0;   // bits 1..12
  std::uint8_t weekdays = 0;  // bit 0 = Sunday
  // Whether the task runs again in minutes the clock repeats.
  bool followsTheClock = false;

  // Read through the task's slot accessors, so the answer is the scheduler's.
  static ScheduleSlots Of(const TCronTask& task);
};

// The first `count` minutes at or after `from` at which a task with these
// slots is due (a plain AND of the five fields). None only when the task can
// never be due: the search gives up 400 years after the last run it found,
// since the calendar and its weekdays repeat every 400 years.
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
