#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/calendar/local_zone.h"
#include "engine/date_time.h"
#include "engine/fields/field_rewrite.h"
#include "engine/schedule_field.h"
#include "engine/task_values.h"

namespace zarn {

// What the task dialog shows while the user types the five schedule fields.
struct TSchedulePreview {
  std::u16string words;                     // the schedule in Japanese words
  std::vector<CalendarMinute> nextRuns;     // up to `count`, on the local clock
  std::u16string neverReason;               // Japanese; empty when the task runs at some minute
  std::vector<std::u16string> warnings;     // Japanese, one per field that reads as something else
  std::vector<ScheduleField> warnedFields;  // the field of each warning, in field order
  // Beside each warning, what cron means by the field when it is cron's
  // shorthand (RewriteInJapanese), else empty.
  std::vector<std::u16string> rewriteNotes;
  // The shorthand fields and their rewrites, which the dialog's
  // "書き換える" button writes into the boxes.
  std::vector<FieldRewrite> rewrites;
};

// The five field texts are taken from `texts` (the other four texts are not
// looked at) and read as a task reads them. The runs are NextRuns' on the
// local clock of `zone`; the warnings tell the fields that set nothing and
// those that set other values than they seem, by the rule zarncheck and the
// log use.
TSchedulePreview PreviewSchedule(const TTaskTexts& texts, const CalendarMinute& from,
                                 LocalZone& zone, std::size_t count = 5);

// The words alone, for zarncheck --explain and the log-free callers: what the
// fields read as, or that the task never runs and why.
std::u16string DescribeSchedule(const TTaskTexts& texts);

}  // namespace zarn
