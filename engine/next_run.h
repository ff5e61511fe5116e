#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/date_time.h"

namespace zarn {

class TCronTask;

// One minute of the local calendar (proleptic Gregorian), as a task's fields
// see it: month 1 to 12, day 1 to 31, hour 0 to 23, minute 0 to 59.
struct CalendarMinute {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;

  auto operator<=>(const CalendarMinute&) const = default;
};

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

  // Read through the task's slot accessors, so the answer is the scheduler's.
  static ScheduleSlots Of(const TCronTask& task);
};

// The first `count` minutes at or after `from` at which a task with these
// slots is due (a plain AND of the five fields). None only when the task can
// never be due: the search gives up 400 years after the last run it found,
// since the calendar and its weekdays repeat every 400 years.
std::vector<CalendarMinute> NextRuns(const ScheduleSlots& slots, const CalendarMinute& from,
                                     std::size_t count);

}  // namespace zarn
