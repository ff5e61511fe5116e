#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/schedule_field.h"

namespace zarn {

struct TTaskTexts;
struct ScheduleSlots;

// What the checker, the log and the window tell about a task's fields: why a
// task can never be due, and which field reads as other than it seems. One
// rule, ClassifyField, decides both.

// Why a field text reads as other than it looks, or sets no slot.
enum class FieldCause : std::uint8_t {
  fcEmptyText,
  fcStep,            // "*/5", "0-23/2"
  fcQuestionMark,    // "?"
  fcCalendarLetter,  // "L", "15W", "5#3"
  fcAtWord,          // "@daily", "@reboot"
  fcName,            // "MON", "JAN"
  fcWildcardInList,  // "*,0"
  fcSundayAsSeven,   // "6,7" as a day of week
  fcOutOfRange,      // "60" as a minute
  fcBackwardRange,   // "5-1"
  fcBlank,           // "1 ,2": a blank after a number
  fcOtherSyntax,     // "**", "1.5", "1-3-5"
};

// A field whose text sets no slot.
struct EmptyField {
  ScheduleField field = ScheduleField::sfMinute;
  std::string text;
  FieldCause cause = FieldCause::fcOtherSyntax;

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

// The one rule: why a field text, as the task stores it (trimmed), reads as
// other than it looks; none when each of its pieces is "*" alone, a number or
// a low-to-high range inside the field's bounds (empty pieces do no harm).
// A day-of-week 7 is told only when Sunday is not set anyway, since cron
// users mean Sunday by it. `slots` are the values the field sets.
std::optional<FieldCause> ClassifyField(std::string_view text, ScheduleField field,
                                        std::uint64_t slots);

// Every reason why a task can never be due: the fields that set no slot, in
// field order, then a day-of-month and month pair that never occurs. Empty
// when the task is due at some minute (a weekday never rules a task out: every
// date falls on every weekday within the 400-year cycle).
// `texts` are a task's five field texts as it keeps them (trimmed), `slots`
// the slots they set.
std::vector<NeverReason> NeverDueReasons(const TTaskTexts& texts, const ScheduleSlots& slots);

// A field that still sets something but reads as other than it seems:
// "MON-FRI" as a day of week sets Sunday alone, "0-23/2" as an hour sets 0.
struct MisreadField {
  ScheduleField field = ScheduleField::sfMinute;
  std::string text;
  std::string readAs;  // the values it sets, as "0", "1-3" or "1-3,7"
  FieldCause cause = FieldCause::fcOtherSyntax;

  bool operator==(const MisreadField&) const = default;
};

// The misread fields of a task's kept texts and slots, in field order.
std::vector<MisreadField> MisreadFields(const TTaskTexts& texts, const ScheduleSlots& slots);
// day of week "MON-FRI" is read as "0" (names are not supported)
std::string DescribeMisread(const MisreadField& misread);

// Plain English, e.g. minute "*/5" sets no minute (steps are not supported).
std::string DescribeReason(const NeverReason& reason);
// The reasons joined with "; ".
std::string DescribeReasons(const std::vector<NeverReason>& reasons);

}  // namespace zarn
