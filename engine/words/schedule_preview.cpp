/*
 * Reads the five schedule texts once and derives from that one reading all that the dialog shows:
 * the words, the next runs, the warnings and the rewrites. The reasons why the task never runs are
 * found first, since they decide both the words and whether runs are looked for. The description
 * without a preview goes through the same reading and wording, so the two give the same words for
 * the same texts.
 */
#include "engine/words/schedule_preview.h"

#include <algorithm>

#include "engine/calendar/next_run.h"
#include "engine/fields/field_reading.h"
#include "engine/words/field_diagnosis_japanese.h"
#include "engine/words/schedule_words.h"
#include "engine/words/shorthand_words.h"

namespace zarn {
namespace {

std::u16string Words(const ScheduleSlots& slots, const std::u16string& neverReason) {
  return neverReason.empty() ? ScheduleWords(slots) : u"実行されません：" + neverReason;
}

struct Warning {
  ScheduleField field;
  std::u16string text;
};

// A field that sets nothing, or sets other values than it seems, in field
// order.
std::vector<Warning> FieldWarnings(const ScheduleFields& reading,
                                   const std::vector<NeverReason>& reasons) {
  std::vector<Warning> warnings;
  for (const NeverReason& reason : reasons) {
    // A reason about days missing from the months belongs to no single field, so it gives no
    // warning here and shows only in the never-runs text.
    if (const auto* empty = std::get_if<EmptyField>(&reason)) {
      warnings.push_back({empty->field, DescribeReasonInJapanese(reason, reading.slots)});
    }
  }
  for (const MisreadField& misread : MisreadFields(reading.texts, reading.slots)) {
    warnings.push_back({misread.field, DescribeMisreadInJapanese(misread, reading.slots)});
  }
  // The sort is stable: when one field has both kinds of warning, the one for setting nothing
  // stays in front.
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const Warning& a, const Warning& b) { return a.field < b.field; });
  return warnings;
}

}  // namespace

TSchedulePreview PreviewSchedule(const TTaskTexts& texts, const CalendarMinute& from,
                                 LocalZone& zone, std::size_t count) {
  const ScheduleFields reading = ReadScheduleFields(texts);
  const std::vector<NeverReason> reasons = NeverDueReasons(reading.texts, reading.slots);
  TSchedulePreview preview;
  preview.neverReason = DescribeReasonsInJapanese(reasons, reading.slots);
  preview.words = Words(reading.slots, preview.neverReason);
  // With a reason present no minute can match, so the list of runs stays empty without a search.
  if (reasons.empty()) preview.nextRuns = NextRuns(reading.slots, from, count, zone);
  preview.rewrites = ShorthandFields(reading.texts, reading.slots);
  // Each pass adds one entry to all three lists, so the same index gives a warning, its field and
  // its note. The rewrites must be filled in before this loop, because the note is looked up
  // there.
  for (Warning& warning : FieldWarnings(reading, reasons)) {
    preview.warnedFields.push_back(warning.field);
    preview.warnings.push_back(std::move(warning.text));
    const FieldRewrite* rewrite = RewriteOf(preview.rewrites, warning.field);
    preview.rewriteNotes.push_back(rewrite ? RewriteInJapanese(*rewrite) : u"");
  }
  return preview;
}

std::u16string DescribeSchedule(const TTaskTexts& texts) {
  const ScheduleFields reading = ReadScheduleFields(texts);
  return Words(reading.slots, DescribeReasonsInJapanese(
                                  NeverDueReasons(reading.texts, reading.slots), reading.slots));
}

}  // namespace zarn
