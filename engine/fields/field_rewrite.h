#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields/field_diagnosis.h"
#include "engine/fields/schedule_slots.h"
#include "engine/schedule_field.h"

namespace zarn {

struct TTaskTexts;

// Cron's shorthand turned into the file's own syntax. What cron sets is
// worked out here by cron's grammar, apart from the file's parser, so that
// the parser reading the rewrite back is a check of both.

// The values cron sets for a field text (trimmed), bit v for value v; none
// when cron refuses the text.
//   field := piece { "," piece }
//   piece := ( "*" | value [ "-" value ] ) [ "/" step ]    (no step after a lone value)
//   value := digits | a name of the month or the day of week, three letters in any case
//   step  := digits, 1 to the field's highest value
// Values lie in the field's bounds; a day of week runs to 7, which is Sunday.
std::optional<std::uint64_t> CronValues(std::string_view text, ScheduleField field);

// The values in the file's syntax, shortest form: "*" for every value of the
// field, a run of three or more as a range, others one by one: "1-5",
// "0,5,10", "0,6". Empty for none.
std::string PlainFieldText(std::uint64_t values, ScheduleField field);

// One field's text as the rewrite writes it.
struct FieldText {
  ScheduleField field = ScheduleField::sfMinute;
  std::string text;

  bool operator==(const FieldText&) const = default;
};

// A field of cron's shorthand, which the file reads as something else or as
// nothing, and how to write what cron means.
struct FieldRewrite {
  ScheduleField field = ScheduleField::sfMinute;
  std::string text;  // as the task keeps it
  FieldCause cause = FieldCause::fcOtherSyntax;
  // The fields to write, this one first: one for a step, a name or a 7;
  // those an "@" word needs. Empty when nothing in the file's syntax means
  // exactly what cron means by it.
  std::vector<FieldText> writes;

  bool operator==(const FieldRewrite&) const = default;
};

// Cron's meaning of one field text alone in the file's syntax; none when the
// file already reads it as cron does, cron refuses it, or it is an "@" word.
std::optional<std::string> RewriteField(std::string_view text, ScheduleField field);

// The shorthand fields of a task's kept texts and the slots they set, in
// field order. A field the diagnosis flags gets its rewrite; one that cron
// reads in a way the file cannot say (L, W, #, ?, @reboot, a step cron
// refuses) is listed without writes. "@yearly", "@annually", "@monthly",
// "@weekly", "@daily", "@midnight" and "@hourly" in the minute field are
// written as cron's five fields when the other four are "*".
std::vector<FieldRewrite> ShorthandFields(const TTaskTexts& texts, const ScheduleSlots& slots);

// The texts with every rewrite written.
TTaskTexts WithRewrites(const TTaskTexts& texts, const std::vector<FieldRewrite>& rewrites);

// Whether any of them can be written.
bool AnyRewrite(const std::vector<FieldRewrite>& rewrites);

// The rewrite of one field among them, if it is listed.
const FieldRewrite* RewriteOf(const std::vector<FieldRewrite>& rewrites, ScheduleField field);

// What the checker's warning adds for a listed field: ' -> "1-5"',
// ' -> minute "0", hour "0"' for an "@" word, ", no exact rewrite" when
// there is none.
std::string DescribeRewrite(const FieldRewrite& rewrite);
// One written field as the checker's --fix tells it: minute "*/5" -> "0,5,...".
std::string DescribeWrite(const FieldText& write, const std::string& before);

}  // namespace zarn
