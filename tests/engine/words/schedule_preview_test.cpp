/*
 * Checks what the schedule preview shows for five cron fields: the next runs, the reason why there
 * are none, and a warning for each field that reads as something other than what was written. The
 * first, third and fourth groups are tables that also put the same fields through the task's own
 * functions, so the preview and the scheduler must agree. ZoneFixture supplies the local clock,
 * and the derived fixtures choose its zone, from the row or as a constant.
 */
#include "engine/scheduler/task_diagnosis.h"
#include "engine/words/schedule_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/calendar/next_run.h"
#include "engine/fields/field_diagnosis.h"
#include "native/local_offset.h"
#include "tests/fakes/task_fixture.h"

namespace zarn {
namespace {

using testing::Fields;
using testing::TextsOf;
using testing::TaskFixture;


// A local clock of a real zone, read as the program reads it.
class ZoneFixture : public TaskFixture, public ::testing::Test {
 protected:
  explicit ZoneFixture(const char* zone) : timeZone_(zone) {
    // The constructor body runs after the members are built, so the requested zone is already in
    // place when the offset function is installed.
    system_.utcOffset = HostUtcOffsetMinutes;
  }
  LocalZone& Zone() { return zone_; }

 private:
  // Members are built in this order and destroyed in reverse: the time zone is set before the
  // other two exist and outlasts them, and zone_ needs a finished system_.
  ScopedTimeZone timeZone_;
  testing::FakeSystem system_;
  LocalZone zone_{system_};
};

// --- The next runs are the task list's ---

struct RunsCase {
  const char* title;
  const char* zone;
  // Trailing fields that are left out act as "*", so {"30", "2"} means 2:30 on every day.
  Fields fields;
  CalendarMinute from;
};

class SchedulePreviewRuns : public ZoneFixture, public ::testing::WithParamInterface<RunsCase> {
 protected:
  // GetParam is a static function in GoogleTest, so it can be used here although the parameter
  // base is built only after ZoneFixture.
  SchedulePreviewRuns() : ZoneFixture(GetParam().zone) {}
};

// The expected runs come from the slots of a task made from the same fields, not from dates
// written in the table. A change in how runs are found moves both sides together; this test only
// guards that the preview follows.
TEST_P(SchedulePreviewRuns, AreTheNextRunsOfTheSameSlots) {
  const RunsCase& c = GetParam();
  const std::vector<CalendarMinute> expected =
      NextRuns(MakeTask(c.fields).Slots(), c.from, 5, Zone());
  // Without this stop, two lists that are both empty or too short would compare equal. Five is
  // also the number PreviewSchedule gives when no count is passed.
  ASSERT_EQ(5u, expected.size());
  const TSchedulePreview preview = PreviewSchedule(TextsOf(c.fields), c.from, Zone());
  EXPECT_EQ(expected, preview.nextRuns);
  EXPECT_EQ(u"", preview.neverReason);
}

// The rows aim at places where a search can go wrong. From March 2024 the fifth 29 February is in
// 2044, so the search must reach twenty years ahead. "0-23/2" reads as hour 0 alone, so a start at
// 0:01 finds its first run on the next day. In New York the clock skips from 2:00 to 3:00 on 10
// March 2024 and goes back from 2:00 to 1:00 on 3 November; a start at 1:57 leaves too few minutes
// in the hour for five runs.
INSTANTIATE_TEST_SUITE_P(
    SchedulePreview, SchedulePreviewRuns,
    ::testing::Values(
        RunsCase{"WorkingHours", "UTC", {"0,30", "9-17", "*", "*", "1-5"}, {2024, 5, 3, 16, 45}},
        RunsCase{"FridayTheThirteenth", "UTC", {"0", "12", "13", "*", "5"}, {2024, 1, 1, 0, 0}},
        RunsCase{"TheLeapDay", "UTC", {"0", "0", "29", "2"}, {2024, 3, 1, 0, 0}},
        RunsCase{"AStepReadAsItsStart", "UTC", {"0", "0-23/2"}, {2024, 5, 1, 0, 1}},
        // Where the clock jumps and goes back, as the scheduler runs them.
        RunsCase{"ARunInTheSkippedHour", "America/New_York", {"30", "2"}, {2024, 3, 9, 3, 0}},
        RunsCase{"EveryMinuteInTheRepeatedHour", "America/New_York", {"*", "1"},
                 {2024, 11, 3, 1, 57}},
        RunsCase{"BlanksAroundTheFields", "Europe/Berlin", {" 0 ", " 2 ", " * ", " 10 ", " 0 "},
                 {2024, 10, 1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.title); });

class SchedulePreviewOnTheLocalClock : public ZoneFixture {
 protected:
  SchedulePreviewOnTheLocalClock() : ZoneFixture("America/New_York") {}
};

// On 10 March 2024 there is no 2:30 in New York. The run is neither dropped nor moved by a full
// hour to 3:30: it comes at 3:00, the first minute after the jump, and the next day is back at
// 2:30.
TEST_F(SchedulePreviewOnTheLocalClock, ARunTheClockSkipsIsAtTheEndOfTheJump) {
  const TSchedulePreview preview =
      PreviewSchedule(TextsOf({"30", "2"}), {2024, 3, 10, 0, 0}, Zone(), 2);
  const std::vector<CalendarMinute> expected{{2024, 3, 10, 3, 0}, {2024, 3, 11, 2, 30}};
  EXPECT_EQ(expected, preview.nextRuns);
}

TEST_F(SchedulePreviewOnTheLocalClock, GivesAsManyRunsAsAsked) {
  const TTaskTexts texts = TextsOf({"0", "9"});
  // No count is passed, so this pins the default of five.
  EXPECT_EQ(5u, PreviewSchedule(texts, {2024, 5, 1, 0, 0}, Zone()).nextRuns.size());
  EXPECT_EQ(1u, PreviewSchedule(texts, {2024, 5, 1, 0, 0}, Zone(), 1).nextRuns.size());
  EXPECT_EQ(12u, PreviewSchedule(texts, {2024, 5, 1, 0, 0}, Zone(), 12).nextRuns.size());
}

TEST_F(SchedulePreviewOnTheLocalClock, LooksOnlyAtTheFiveFields) {
  TTaskTexts texts = TextsOf({"0", "9"});
  const TSchedulePreview plain = PreviewSchedule(texts, {2024, 5, 1, 0, 0}, Zone());
  // These values would count as a step, a name and a number out of range if they were read as
  // schedule fields, so a mix-up of the members would change the warnings or the words.
  texts.name = "*/5";
  texts.command = "JAN";
  texts.parameter = "60";
  texts.defaultDir = "C:\\";
  const TSchedulePreview named = PreviewSchedule(texts, {2024, 5, 1, 0, 0}, Zone());
  EXPECT_EQ(plain.words, named.words);
  EXPECT_EQ(plain.nextRuns, named.nextRuns);
  EXPECT_EQ(plain.warnings, named.warnings);
}

// --- Never ---

struct NeverCase {
  const char* title;
  Fields fields;
  std::u16string reason;
};

class SchedulePreviewNever : public ZoneFixture, public ::testing::WithParamInterface<NeverCase> {
 protected:
  SchedulePreviewNever() : ZoneFixture("UTC") {}
};

TEST_P(SchedulePreviewNever, HasNoRunAndSaysWhyInJapanese) {
  const NeverCase& c = GetParam();
  // Confirms first that the task's own rule finds a reason. If it does not, the row is wrong and
  // comparing texts would tell nothing.
  ASSERT_FALSE(NeverDueReasons(MakeTask(c.fields)).empty());
  const TSchedulePreview preview = PreviewSchedule(TextsOf(c.fields), {2024, 1, 1, 0, 0}, Zone());
  EXPECT_TRUE(preview.nextRuns.empty());
  EXPECT_EQ(c.reason, preview.neverReason);
  // The words are the fixed Japanese prefix followed by the same reason, so the two texts cannot
  // differ in detail.
  EXPECT_EQ(u"実行されません：" + c.reason, preview.words);
}

// A schedule never runs if a field sets no value or if no chosen month has a chosen day. Both can
// be true at once: with hour "24", day "31" and months "2,4" the text names the empty hour first
// and then the impossible date, joined by a full stop. Two months are joined with と, four are
// listed with commas.
INSTANTIATE_TEST_SUITE_P(
    SchedulePreview, SchedulePreviewNever,
    ::testing::Values(
        NeverCase{"February30th", {"0", "0", "30", "2"}, u"2月には30日がありません"},
        NeverCase{"SeveralDaysInSeveralMonths", {"0", "0", "30,31", "2"},
                  u"2月には30日と31日がありません"},
        NeverCase{"Day31InShortMonths", {"0", "0", "31", "4,6,9,11"},
                  u"4月、6月、9月、11月には31日がありません"},
        NeverCase{"AStep", {"*/5"},
                  u"分に有効な値がありません（「/」を使った間隔の指定には対応していません）"},
        NeverCase{"AnEmptyField", {"0", " "}, u"時に有効な値がありません（何も書かれていません）"},
        NeverCase{"Seven", {"0", "0", "*", "*", "7"},
                  u"曜日に有効な値がありません（日曜日は7ではなく0です）"},
        NeverCase{"DayZero", {"0", "0", "0"},
                  u"日に有効な値がありません（1～31の範囲外の値は無視されます）"},
        NeverCase{"FieldsInOrderThenTheDate", {"0", "24", "31", "2,4"},
                  u"時に有効な値がありません（0～23の範囲外の値は無視されます）。"
                  u"2月と4月には31日がありません"}),
    [](const auto& info) { return std::string(info.param.title); });

// --- Warnings: one per field that reads as something else ---

struct WarningCase {
  const char* title;
  Fields fields;
  // The field and its cause by the rule zarncheck and the log use, and the
  // dialog's text of it.
  std::vector<std::pair<ScheduleField, FieldCause>> causes;
  // In the same order as causes, one text for each entry.
  std::vector<std::u16string> warnings;
};

// The fields and causes the task's own diagnosis gives, in field order.
std::vector<std::pair<ScheduleField, FieldCause>> CausesOfTask(const TCronTask& task) {
  std::vector<std::pair<ScheduleField, FieldCause>> causes;
  // Only reasons that belong to a single field are taken. A date that never occurs comes from day
  // and month together and has no field to warn about.
  for (const NeverReason& reason : NeverDueReasons(task)) {
    if (const auto* empty = std::get_if<EmptyField>(&reason)) {
      causes.emplace_back(empty->field, empty->cause);
    }
  }
  for (const MisreadField& misread : MisreadFields(task)) {
    causes.emplace_back(misread.field, misread.cause);
  }
  // The two loops append one list after the other, so the fields are out of order until this sort.
  // For the row EveryFieldInOrder, minute and month come from the empty fields, and hour, day and
  // weekday from the misread ones.
  std::stable_sort(causes.begin(), causes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return causes;
}

class SchedulePreviewWarnings : public ZoneFixture,
                                public ::testing::WithParamInterface<WarningCase> {
 protected:
  SchedulePreviewWarnings() : ZoneFixture("UTC") {}
};

TEST_P(SchedulePreviewWarnings, TellEachFieldThatReadsAsSomethingElse) {
  const WarningCase& c = GetParam();
  // Ties the table to the task's diagnosis before the preview is looked at, so a failure here
  // means the rule changed and a failure below means the preview did.
  ASSERT_EQ(c.causes, CausesOfTask(MakeTask(c.fields)));
  const TSchedulePreview preview = PreviewSchedule(TextsOf(c.fields), {2024, 1, 1, 0, 0}, Zone());
  EXPECT_EQ(c.warnings, preview.warnings);
  std::vector<ScheduleField> fields;
  for (const auto& cause : c.causes) fields.push_back(cause.first);
  // warnedFields runs parallel to warnings: entry i names the field that text i is about.
  EXPECT_EQ(fields, preview.warnedFields);
}

using F = ScheduleField;
using C = FieldCause;

INSTANTIATE_TEST_SUITE_P(
    SchedulePreview, SchedulePreviewWarnings,
    ::testing::Values(
        WarningCase{"PlainFields", {"0,30", "9-17", "*", "*", "1-5"}, {}, {}},
        WarningCase{"EmptyText", {"", "0"}, {{F::sfMinute, C::fcEmptyText}},
                    {u"分に有効な値がありません（何も書かれていません）"}},
        WarningCase{"Step", {"0", "0-23/2"}, {{F::sfHour, C::fcStep}},
                    {u"時は0時として読まれます（「/」を使った間隔の指定には対応していません）"}},
        WarningCase{"QuestionMark", {"0", "0", "1,?"}, {{F::sfDayOfMonth, C::fcQuestionMark}},
                    {u"日は1日として読まれます（「?」には対応していません）"}},
        WarningCase{"CalendarLetter", {"0", "0", "1,4-10,L"},
                    {{F::sfDayOfMonth, C::fcCalendarLetter}},
                    {u"日は1日と4～10日として読まれます（L、W、# には対応していません）"}},
        WarningCase{"Name", {"0", "9", "*", "*", "MON-FRI"}, {{F::sfDayOfWeek, C::fcName}},
                    {u"曜日は日曜日として読まれます（MON や JAN などの名前には対応していません）"}},
        WarningCase{"WildcardInList", {"0", "0", "*", "*", "*,0"},
                    {{F::sfDayOfWeek, C::fcWildcardInList}},
                    {u"曜日は日曜日として読まれます（「*」は単独で書いたときだけすべての値になります）"}},
        WarningCase{"SundayAsSeven", {"0", "0", "*", "*", "6,7"},
                    {{F::sfDayOfWeek, C::fcSundayAsSeven}},
                    {u"曜日は土曜日として読まれます（日曜日は7ではなく0です）"}},
        WarningCase{"OutOfRange", {"50-70"}, {{F::sfMinute, C::fcOutOfRange}},
                    {u"分は50～59分として読まれます（0～59の範囲外の値は無視されます）"}},
        WarningCase{"OutOfRangeAlone", {"0", "0", "1", "13"}, {{F::sfMonth, C::fcOutOfRange}},
                    {u"月に有効な値がありません（1～12の範囲外の値は無視されます）"}},
        WarningCase{"BackwardRange", {"0", "22-2,12"}, {{F::sfHour, C::fcBackwardRange}},
                    {u"時は12時として読まれます（範囲は小さい値から大きい値へ書きます）"}},
        WarningCase{"Blank", {"1 ,2"}, {{F::sfMinute, C::fcBlank}},
                    {u"分は2分として読まれます（空白は数字の前にだけ書けます）"}},
        WarningCase{"OtherSyntax", {"**"}, {{F::sfMinute, C::fcOtherSyntax}},
                    {u"分に有効な値がありません（使えるのは *、数字、1-5 のような範囲とカンマ区切りだけです）"}},
        WarningCase{"EveryFieldInOrder", {"*/5", "0-23/2", "1,?", "JAN", "6,7"},
                    {{F::sfMinute, C::fcStep},
                     {F::sfHour, C::fcStep},
                     {F::sfDayOfMonth, C::fcQuestionMark},
                     {F::sfMonth, C::fcName},
                     {F::sfDayOfWeek, C::fcSundayAsSeven}},
                    {u"分に有効な値がありません（「/」を使った間隔の指定には対応していません）",
                     u"時は0時として読まれます（「/」を使った間隔の指定には対応していません）",
                     u"日は1日として読まれます（「?」には対応していません）",
                     u"月に有効な値がありません（MON や JAN などの名前には対応していません）",
                     u"曜日は土曜日として読まれます（日曜日は7ではなく0です）"}},
        WarningCase{"ADateThatNeverOccursIsNoFieldWarning", {"0", "0", "30", "2"}, {}, {}}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace zarn
