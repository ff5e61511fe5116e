#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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
constexpr std::size_t kFieldCauseCount = 12;

// A cause's two texts and how telling it is among the causes of a field's
// pieces (the most telling is named). The out-of-range texts follow the
// field's bounds: the English one is a format of the lowest and the highest
// value, the Japanese one stands after "lowest～highest".
struct FieldCauseInfo {
  FieldCause cause;
  int rank;
  const char* english;
  const char16_t* japanese;
};
inline constexpr std::array<FieldCauseInfo, kFieldCauseCount> kFieldCauses = {{
    {FieldCause::fcEmptyText, 10, "the text is empty", u"何も書かれていません"},
    {FieldCause::fcStep, 9, "steps are not supported", u"「/」を使った間隔の指定には対応していません"},
    {FieldCause::fcQuestionMark, 8, "\"?\" is not supported", u"「?」には対応していません"},
    {FieldCause::fcCalendarLetter, 7, "L, W and # are not supported", u"L、W、# には対応していません"},
    {FieldCause::fcAtWord, 6, "cron's @ words are not supported", u"@daily などの「@」で始まる指定には対応していません"},
    {FieldCause::fcName, 6, "names are not supported", u"MON や JAN などの名前には対応していません"},
    {FieldCause::fcWildcardInList, 5, "\"*\" counts only as the whole field",
     u"「*」は単独で書いたときだけすべての値になります"},
    {FieldCause::fcSundayAsSeven, 4, "Sunday is 0, not 7", u"日曜日は7ではなく0です"},
    {FieldCause::fcOutOfRange, 3, "outside %d-%d", u"の範囲外の値は無視されます"},
    {FieldCause::fcBackwardRange, 2, "a range must run from low to high", u"範囲は小さい値から大きい値へ書きます"},
    {FieldCause::fcBlank, 1, "only spaces before a number are allowed", u"空白は数字の前にだけ書けます"},
    {FieldCause::fcOtherSyntax, 0, "only *, numbers, ranges and comma lists are supported",
     u"使えるのは *、数字、1-5 のような範囲とカンマ区切りだけです"},
}};
static_assert(std::ranges::all_of(kFieldCauses, [](const FieldCauseInfo& info) {
  return kFieldCauses[static_cast<std::size_t>(info.cause)].cause == info.cause && info.english != nullptr &&
         info.japanese != nullptr;
}));
static_assert(kFieldCauses.back().cause == FieldCause::fcOtherSyntax);

constexpr const FieldCauseInfo& InfoOf(FieldCause cause) { return kFieldCauses[static_cast<std::size_t>(cause)]; }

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
