#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zarn {

class TCronTask;

// What zarncheck tells about a task's fields: why a task can never be due,
// and which field reads as other than it seems.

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
