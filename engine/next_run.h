#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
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

enum class ScheduleField : std::uint8_t { kMinute, kHour, kDayOfMonth, kMonth, kDayOfWeek };

// Why a field text sets no slot.
enum class EmptyFieldCause : std::uint8_t {
  kEmptyText,
  kStep,           // "*/5"
  kName,           // "MON", "JAN"
  kOutOfRange,     // "60" as a minute
  kBackwardRange,  // "5-1"
  kOtherSyntax,    // "**", "1.5"
};

// A field whose text sets no slot.
struct EmptyField {
  ScheduleField field = ScheduleField::kMinute;
  std::string text;
  EmptyFieldCause cause = EmptyFieldCause::kOtherSyntax;

  bool operator==(const EmptyField&) const = default;
};

// Days of month and months that are each set but never meet in the calendar,
// such as day 30 in February.
struct DateNeverOccurs {
  std::string dayOfMonthText;
  std::string monthText;
  bool severalMonths = false;

  bool operator==(const DateNeverOccurs&) const = default;
};

using NeverReason = std::variant<EmptyField, DateNeverOccurs>;

// The cause for a field text that sets no slot of the field low..high; the
// text as the task stores it, trimmed.
EmptyFieldCause ClassifyEmptyField(std::string_view text, int low, int high);

// Every reason why a task can never be due: the fields that set no slot, in
// field order, then a day-of-month and month pair that never occurs. Empty
// when the task is due at some minute (a weekday never rules a task out: every
// date falls on every weekday within the 400-year cycle).
std::vector<NeverReason> NeverDueReasons(const TCronTask& task);

// A field that holds a name and still sets something, so that it reads as
// other than it seems: "MON-FRI" as a day of week sets Sunday alone.
struct MisreadField {
  ScheduleField field = ScheduleField::kMinute;
  std::string text;
  std::string readAs;  // the values it sets, as "0", "1-3" or "1-3,7"

  bool operator==(const MisreadField&) const = default;
};

// The misread fields of a task, in field order.
std::vector<MisreadField> MisreadFields(const TCronTask& task);
// day of week "MON-FRI" is read as "0" (names are not supported)
std::string DescribeMisread(const MisreadField& misread);

// Plain English, e.g. minute "*/5" sets no minute (steps are not supported).
std::string DescribeReason(const NeverReason& reason);
// The reasons joined with "; ".
std::string DescribeReasons(const std::vector<NeverReason>& reasons);

}  // namespace zarn
