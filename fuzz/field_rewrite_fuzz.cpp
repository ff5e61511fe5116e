// libFuzzer target for the rewrite of cron's shorthand.
//
// Input: one byte choosing the field (its value modulo 5, in field order),
// then the field's text; as a minute text it is also tried with the other
// four fields "*", so that cron's "@" words are reached.
//
// Besides "no crash, no hang, no sanitizer report", it checks that a field
// either gets no rewrite or one that the file's parser reads back to exactly
// the values cron sets, that reads as it looks (the diagnosis finds nothing
// in it) and that cron reads alike; and that a task's rewrites, written,
// leave no shorthand behind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/fields/field_diagnosis.h"
#include "engine/fields/field_reading.h"
#include "engine/fields/field_rewrite.h"
#include "engine/task_values.h"

namespace {

using namespace zarn;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::uint64_t ParsedBits(const std::string& text, ScheduleField field) {
  TTaskTexts texts;
  texts.Field(field) = text;
  return ReadScheduleFields(texts).slots.Mask(field);
}

void CheckTask(const TTaskTexts& texts) {
  const ScheduleFields reading = ReadScheduleFields(texts);
  const std::vector<FieldRewrite> rewrites = ShorthandFields(reading.texts, reading.slots);
  if (!AnyRewrite(rewrites)) return;
  const ScheduleFields written = ReadScheduleFields(WithRewrites(reading.texts, rewrites));
  for (const FieldRewrite& rewrite : ShorthandFields(written.texts, written.slots)) {
    // What stays is what had no rewrite.
    Check(rewrite.writes.empty() && rewrite.text == reading.texts.Field(rewrite.field));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const auto field = static_cast<ScheduleField>(data[0] % 5);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::optional<std::uint64_t> cron = CronValues(text, field);
  if (cron) Check((*cron & ~InfoOf(field).BoundMask()) == 0 && *cron != 0);
  if (const std::optional<std::string> rewrite = RewriteField(text, field)) {
    Check(cron.has_value());
    Check(ParsedBits(*rewrite, field) == *cron);
    Check(!ClassifyField(*rewrite, field, *cron).has_value());
    Check(CronValues(*rewrite, field) == cron);
  }

  TTaskTexts texts;
  for (const FieldInfo& info : kScheduleFields) texts.Field(info.field) = "*";
  texts.Field(field) = text;
  CheckTask(texts);
  if (field != ScheduleField::sfMinute) {
    texts.Field(field) = "*";
    texts.minute = text;
    CheckTask(texts);
  }
  return 0;
}
