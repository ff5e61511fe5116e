/*
 * Covers the help given when a field holds cron shorthand that this program reads differently. The
 * preview puts a note with the equivalent plain spelling beside each warning, and a question
 * offers to rewrite the fields on saving. The first test goes through PreviewSchedule, the second
 * calls the reading, rewriting and question functions in turn.
 */
#include "engine/words/shorthand_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fields/field_reading.h"
#include "engine/words/schedule_preview.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

// Day and month keep their default texts.
TTaskTexts Schedule(const char* minute, const char* hour, const char* dayOfWeek) {
  TTaskTexts texts = DefaultTaskTexts();
  texts.minute = minute;
  texts.hour = hour;
  texts.dayOfWeek = dayOfWeek;
  return texts;
}

struct NoteCase {
  const char* title;
  TTaskTexts texts;
  std::vector<std::u16string> notes;  // beside each warning, in field order
};

class ShorthandNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(ShorthandNotes, StandBesideTheWarningOfEachShorthandField) {
  testing::FakeSystem system;
  LocalZone zone(system);
  const TSchedulePreview preview = PreviewSchedule(GetParam().texts, {2024, 5, 1, 0, 0}, zone);
  // Notes are matched to warnings by position, so a warning without shorthand needs an empty note.
  // For "60" with "MON-FRI" the empty first entry keeps the "1-5" note beside the weekday warning.
  EXPECT_EQ(preview.warnings.size(), preview.rewriteNotes.size());
  EXPECT_EQ(GetParam().notes, preview.rewriteNotes);
}

INSTANTIATE_TEST_SUITE_P(
    Preview, ShorthandNotes,
    ::testing::Values(NoteCase{"AStep",
                               Schedule("*/20", "*", "*"),
                               {u"→ 「0,20,40」と書くと cron と同じ意味になります"}},
                      NoteCase{"NamesAndANonShorthandWarning",
                               Schedule("60", "*", "MON-FRI"),
                               {u"", u"→ 「1-5」と書くと cron と同じ意味になります"}},
                      NoteCase{"AnAtWord",
                               Schedule("@daily", "*", "*"),
                               {u"→ 分「0」、時「0」と書くと cron と同じ意味になります"}},
                      NoteCase{"NoExactRewrite",
                               Schedule("0", "0", "5#3"),
                               {u"（cron と同じ意味になる書き方はありません）"}},
                      NoteCase{"PlainFields", Schedule("0", "9-17", "1-5"), {}}));

TEST(ShorthandQuestion, NamesEachFieldWithBothReadingsAndWhatTheAnswersDo) {
  // The hour "@x" has no part in the expected question: only the minute and the weekday get a
  // block.
  const ScheduleFields reading = ReadScheduleFields(Schedule("*/15", "@x", "MON-FRI"));
  const std::vector<FieldRewrite> rewrites = ShorthandFields(reading.texts, reading.slots);
  EXPECT_EQ(
      u"次の欄は cron の書き方で、このままでは cron と違う意味に読まれます。\n"
      u"\n分「*/15」\n"
      u"　このままでは: 値なし（実行されません）\n"
      u"　cron では: 0分、15分、30分、45分（「0,15,30,45」）\n"
      u"\n曜日「MON-FRI」\n"
      u"　このままでは: 日曜日\n"
      u"　cron では: 月曜日～金曜日（「1-5」）\n"
      u"\n「はい」: cron と同じ意味に書き換えて保存します。\n"
      u"「いいえ」: 入力どおりに保存します。\n"
      u"「キャンセル」: 保存しないで編集に戻ります。",
      RewriteQuestion(reading.texts, reading.slots, rewrites));
}

}  // namespace
}  // namespace zarn
