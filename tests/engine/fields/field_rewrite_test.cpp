/*
 * Checks the translation of cron shorthand, such as steps, names, 7 for Sunday and words like
 * "@daily", into the plain lists and ranges the parser reads. For a single field, RewriteField's
 * text is parsed again and compared with value bits written by hand. For a whole task,
 * ShorthandFields lists the rewrites, WithRewrites applies them to the texts, and the result is
 * read once more. In both halves a rewritten text must count as plain, so a second pass finds
 * nothing to do.
 */
#include "engine/fields/field_rewrite.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields/field_diagnosis.h"
#include "engine/fields/field_reading.h"
#include "engine/task_values.h"

namespace zarn {
namespace {

using F = ScheduleField;

// The bits of the values listed, and of every value from `from` to `to`
// stepping by `by`.
std::uint64_t Bits(std::initializer_list<int> values) {
  // The bit number is the value itself, so day 1 is bit 1 and the mask 2, not 1. The shifted one
  // must be 64 bits wide, because minutes reach bit 59.
  std::uint64_t bits = 0;
  for (const int value : values) bits |= std::uint64_t{1} << value;
  return bits;
}
// Both ends are included, and the step must be positive or the loop would not advance: Every(1,
// 30, 5) holds 1, 6, 11, 16, 21 and 26.
std::uint64_t Every(int from, int to, int by) {
  std::uint64_t bits = 0;
  for (int value = from; value <= to; value += by) bits |= std::uint64_t{1} << value;
  return bits;
}

// What the file's parser sets for a field text, as bits.
std::uint64_t ParsedBits(const std::string& text, F field) {
  // Only the named field is filled in, and only its mask is read back, so the other fields have no
  // part in the result.
  TTaskTexts texts;
  texts.Field(field) = text;
  return ReadScheduleFields(texts).slots.Mask(field);
}

// An empty rewrite covers two situations: the text needs none, or it is shorthand with no exact
// plain form.
struct RewriteCase {
  const char* title;
  F field;
  const char* text;
  std::optional<std::string> rewrite;
  // The values cron sets, written out by hand; 0 where there is no rewrite.
  std::uint64_t cronSets;
};

class FieldRewriteTable : public ::testing::TestWithParam<RewriteCase> {};

// The weekday text "1-7/2" walks 1, 3, 5 and 7; the 7 folds to 0 for Sunday, so the bits are 0, 1,
// 3 and 5 and the rewrite is "0,1,3,5".
TEST_P(FieldRewriteTable, WritesCronsMeaningThatTheParserReadsBackExactly) {
  const RewriteCase& c = GetParam();
  EXPECT_EQ(c.rewrite, RewriteField(c.text, c.field));
  // Without a rewrite there is no text to read back, so the 0 in cronSets is not compared.
  if (!c.rewrite) return;
  EXPECT_EQ(c.cronSets, CronValues(c.text, c.field));
  EXPECT_EQ(c.cronSets, ParsedBits(*c.rewrite, c.field)) << *c.rewrite;
  // The rewrite is plain: the diagnosis finds nothing in it, and cron reads it alike.
  EXPECT_EQ(std::nullopt, ClassifyField(*c.rewrite, c.field, c.cronSets));
  EXPECT_EQ(c.cronSets, CronValues(*c.rewrite, c.field));
}

const std::string kEveryFive = "0,5,10,15,20,25,30,35,40,45,50,55";

INSTANTIATE_TEST_SUITE_P(
    Steps, FieldRewriteTable,
    ::testing::Values(
        RewriteCase{"EveryFiveMinutes", F::sfMinute, "*/5", kEveryFive, Every(0, 59, 5)},
        RewriteCase{"EveryQuarter", F::sfMinute, "*/15", "0,15,30,45", Bits({0, 15, 30, 45})},
        RewriteCase{"StepOfOneIsEveryValue", F::sfMinute, "*/1", "*", Every(0, 59, 1)},
        RewriteCase{"StepInAWholeRange", F::sfMinute, "0-59/30", "0,30", Bits({0, 30})},
        RewriteCase{"StepInARangeFromOne", F::sfMinute, "1-30/5", "1,6,11,16,21,26",
                    Every(1, 30, 5)},
        RewriteCase{"LargestMinuteStep", F::sfMinute, "*/59", "0,59", Bits({0, 59})},
        RewriteCase{"MinuteStepAboveTheBound", F::sfMinute, "*/60", std::nullopt, 0},
        RewriteCase{"StepOfZero", F::sfMinute, "*/0", std::nullopt, 0},
        RewriteCase{"StepAfterALoneValue", F::sfMinute, "5/10", std::nullopt, 0},
        RewriteCase{"StepWithoutANumber", F::sfMinute, "*/", std::nullopt, 0},
        RewriteCase{"RangeEndAboveTheBound", F::sfMinute, "0-60/5", std::nullopt, 0},
        RewriteCase{"EveryOtherHour", F::sfHour, "0-23/2", "0,2,4,6,8,10,12,14,16,18,20,22",
                    Every(0, 23, 2)},
        RewriteCase{"EverySixHours", F::sfHour, "*/6", "0,6,12,18", Bits({0, 6, 12, 18})},
        RewriteCase{"StepInOfficeHours", F::sfHour, "9-17/4", "9,13,17", Bits({9, 13, 17})},
        RewriteCase{"LargestHourStep", F::sfHour, "*/23", "0,23", Bits({0, 23})},
        RewriteCase{"HourStepAboveTheBound", F::sfHour, "*/24", std::nullopt, 0},
        RewriteCase{"EveryTenthDay", F::sfDayOfMonth, "*/10", "1,11,21,31", Bits({1, 11, 21, 31})},
        RewriteCase{"DaysFromTheFirst", F::sfDayOfMonth, "1-31/15", "1,16,31", Bits({1, 16, 31})},
        RewriteCase{"LargestDayStep", F::sfDayOfMonth, "*/31", "1", Bits({1})},
        RewriteCase{"DayZeroIsOutside", F::sfDayOfMonth, "0-31/2", std::nullopt, 0},
        RewriteCase{"EveryQuarterOfTheYear", F::sfMonth, "*/3", "1,4,7,10", Bits({1, 4, 7, 10})},
        RewriteCase{"EvenMonths", F::sfMonth, "2-12/2", "2,4,6,8,10,12", Every(2, 12, 2)},
        RewriteCase{"MonthStepAboveTheBound", F::sfMonth, "*/13", std::nullopt, 0},
        RewriteCase{"EveryOtherWeekday", F::sfDayOfWeek, "*/2", "0,2,4,6", Bits({0, 2, 4, 6})},
        RewriteCase{"StepReachingSeven", F::sfDayOfWeek, "1-7/2", "0,1,3,5", Bits({0, 1, 3, 5})},
        RewriteCase{"WeekdayStepOfSeven", F::sfDayOfWeek, "*/7", "0", Bits({0})},
        RewriteCase{"WeekdayStepAboveSeven", F::sfDayOfWeek, "*/8", std::nullopt, 0}));

// A name is exactly three letters in either case and is known only to its own field. SUN is 0, so
// "FRI-SUN" would run backwards from 5 to 0 and gets no rewrite, while a range written to 7 does.
INSTANTIATE_TEST_SUITE_P(
    Names, FieldRewriteTable,
    ::testing::Values(
        RewriteCase{"Workdays", F::sfDayOfWeek, "MON-FRI", "1-5", Every(1, 5, 1)},
        RewriteCase{"WorkdaysInLowerCase", F::sfDayOfWeek, "mon-fri", "1-5", Every(1, 5, 1)},
        RewriteCase{"WeekendInMixedCase", F::sfDayOfWeek, "Sat,Sun", "0,6", Bits({0, 6})},
        RewriteCase{"SundayAlone", F::sfDayOfWeek, "SUN", "0", Bits({0})},
        RewriteCase{"SundayEndsNoRange", F::sfDayOfWeek, "FRI-SUN", std::nullopt, 0},
        RewriteCase{"NamedRangeWithAStep", F::sfDayOfWeek, "MON-FRI/2", "1,3,5", Bits({1, 3, 5})},
        RewriteCase{"AWholeWordIsNoName", F::sfDayOfWeek, "MONDAY", std::nullopt, 0},
        RewriteCase{"January", F::sfMonth, "JAN", "1", Bits({1})},
        RewriteCase{"December", F::sfMonth, "dec", "12", Bits({12})},
        RewriteCase{"Summer", F::sfMonth, "Jun-Aug", "6-8", Every(6, 8, 1)},
        RewriteCase{"TwoNamedRanges", F::sfMonth, "jan-mar,OCT-DEC", "1-3,10-12",
                    Every(1, 3, 1) | Every(10, 12, 1)},
        RewriteCase{"AWeekdayIsNoMonth", F::sfMonth, "MON", std::nullopt, 0},
        RewriteCase{"NoNamesForMinutes", F::sfMinute, "MON", std::nullopt, 0},
        RewriteCase{"NoNamesForDays", F::sfDayOfMonth, "JAN", std::nullopt, 0}));

// Whether a list is rewritten depends on the values, not the spelling. The parser drops the 7 from
// "6,7" and would lose Sunday, so that text is rewritten; in "0,7" the 0 already sets Sunday and
// both readings agree. One bad piece rejects the whole list, since a partial rewrite would
// silently lose part of the schedule.
INSTANTIATE_TEST_SUITE_P(
    ListsAndSeven, FieldRewriteTable,
    ::testing::Values(
        RewriteCase{"NamesNumbersAndSeven", F::sfDayOfWeek, "MON,WED-FRI,7", "0,1,3-5",
                    Bits({0, 1, 3, 4, 5})},
        RewriteCase{"NamesNumbersAndASteppedRange", F::sfMonth, "JAN,6,SEP-DEC/3", "1,6,9,12",
                    Bits({1, 6, 9, 12})},
        RewriteCase{"AStepBesideANumber", F::sfMinute, "*/20,5", "0,5,20,40", Bits({0, 5, 20, 40})},
        RewriteCase{"AWildcardInAList", F::sfHour, "*,5", "*", Every(0, 23, 1)},
        RewriteCase{"OneBadPieceSpoilsTheList", F::sfDayOfWeek, "MON,XYZ", std::nullopt, 0},
        RewriteCase{"AnEmptyPieceSpoilsTheList", F::sfMonth, "JAN,,MAR", std::nullopt, 0},
        RewriteCase{"SevenIsSunday", F::sfDayOfWeek, "7", "0", Bits({0})},
        RewriteCase{"SaturdayAndSeven", F::sfDayOfWeek, "6,7", "0,6", Bits({0, 6})},
        RewriteCase{"ARangeToSeven", F::sfDayOfWeek, "5-7", "0,5,6", Bits({0, 5, 6})},
        RewriteCase{"MondayToSevenIsEveryDay", F::sfDayOfWeek, "1-7", "*", Every(0, 6, 1)},
        RewriteCase{"SevenBesideZeroReadsAlike", F::sfDayOfWeek, "0,7", std::nullopt, 0},
        RewriteCase{"EightIsOutside", F::sfDayOfWeek, "8", std::nullopt, 0}));

// Plain texts are left alone, and so are notations without a fixed set of values: "L", "15W" and
// "5#3" pick days that depend on the month. "@daily" describes a whole schedule, so it is resolved
// from all five fields together and not here.
INSTANTIATE_TEST_SUITE_P(
    NotShorthand, FieldRewriteTable,
    ::testing::Values(RewriteCase{"ANumber", F::sfMinute, "5", std::nullopt, 0},
                      RewriteCase{"ARange", F::sfHour, "9-17", std::nullopt, 0},
                      RewriteCase{"AWildcard", F::sfDayOfWeek, "*", std::nullopt, 0},
                      RewriteCase{"OutOfRange", F::sfMinute, "60", std::nullopt, 0},
                      RewriteCase{"Empty", F::sfMinute, "", std::nullopt, 0},
                      RewriteCase{"BlanksInside", F::sfMinute, "*/5, 7", std::nullopt, 0},
                      RewriteCase{"LastDay", F::sfDayOfMonth, "L", std::nullopt, 0},
                      RewriteCase{"NearestWeekday", F::sfDayOfMonth, "15W", std::nullopt, 0},
                      RewriteCase{"NthWeekday", F::sfDayOfWeek, "5#3", std::nullopt, 0},
                      RewriteCase{"QuestionMark", F::sfDayOfWeek, "?", std::nullopt, 0},
                      RewriteCase{"AnAtWordAlone", F::sfMinute, "@daily", std::nullopt, 0}));

// A full field becomes a star and a run of three or more values a range, while two neighbours stay
// a list, as in "0,1". An empty mask gives an empty text, which the parser reads as no values.
TEST(FieldRewrite, PlainTextIsTheShortestForm) {
  EXPECT_EQ("*", PlainFieldText(Every(0, 59, 1), F::sfMinute));
  EXPECT_EQ("1-5", PlainFieldText(Every(1, 5, 1), F::sfDayOfWeek));
  EXPECT_EQ("0,1", PlainFieldText(Bits({0, 1}), F::sfHour));
  EXPECT_EQ("1-3,5,7,9-12", PlainFieldText(Bits({1, 2, 3, 5, 7, 9, 10, 11, 12}), F::sfMonth));
  EXPECT_EQ("", PlainFieldText(0, F::sfMonth));
}

// --- A task's fields ---

TTaskTexts Schedule(const char* minute, const char* hour = "*", const char* dayOfMonth = "*",
                    const char* month = "*", const char* dayOfWeek = "*") {
  // Members that are not schedule fields keep their defaults, so two results can be compared as a
  // whole.
  TTaskTexts texts;
  texts.minute = minute;
  texts.hour = hour;
  texts.dayOfMonth = dayOfMonth;
  texts.month = month;
  texts.dayOfWeek = dayOfWeek;
  return texts;
}

// The texts handed on are the ones kept by the reading, together with the slots parsed from them,
// so both describe the same schedule.
std::vector<FieldRewrite> ShorthandOf(const TTaskTexts& texts) {
  const ScheduleFields reading = ReadScheduleFields(texts);
  return ShorthandFields(reading.texts, reading.slots);
}

// Empty writes mean that the word is reported but cannot be rewritten. The masks in cronSets run
// in the order minute, hour, day of month, month, day of week.
struct AtWordCase {
  const char* title;
  TTaskTexts texts;
  std::vector<FieldText> writes;
  // The slots cron sets, by field, where there are writes.
  std::array<std::uint64_t, 5> cronSets;
};

class AtWordRewrite : public ::testing::TestWithParam<AtWordCase> {};

TEST_P(AtWordRewrite, WritesTheFieldsTheWordStandsFor) {
  const AtWordCase& c = GetParam();
  const std::vector<FieldRewrite> rewrites = ShorthandOf(c.texts);
  // One word yields one entry even when it writes several fields. The assertion stops the test
  // here, because the lines below index the first element.
  ASSERT_EQ(1u, rewrites.size());
  EXPECT_EQ(FieldCause::fcAtWord, rewrites[0].cause);
  EXPECT_EQ(c.writes, rewrites[0].writes);
  if (c.writes.empty()) return;
  const ScheduleFields written = ReadScheduleFields(WithRewrites(c.texts, rewrites));
  for (const FieldInfo& info : kScheduleFields) {
    // The field's enumerator serves as the index, so its numbering must match the order of the
    // masks. For "@monthly" the day mask is 2, which is bit 1 for day 1.
    EXPECT_EQ(c.cronSets[static_cast<std::size_t>(info.field)], written.slots.Mask(info.field))
        << info.name;
  }
  EXPECT_TRUE(ShorthandOf(written.texts).empty());
}

const std::uint64_t kAllMinutes = Every(0, 59, 1), kAllHours = Every(0, 23, 1),
                    kAllDays = Every(1, 31, 1), kAllMonths = Every(1, 12, 1),
                    kAllWeekdays = Every(0, 6, 1);

// Only fields that must change are written: "@daily" replaces itself in the minute field with "0"
// and sets the hour to "0", while the stars in the other fields stay. If another field is already
// set, as with hour "5", the word no longer describes the whole schedule and nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Words, AtWordRewrite,
    ::testing::Values(
        AtWordCase{
            "Yearly",
            Schedule("@yearly"),
            {{F::sfMinute, "0"}, {F::sfHour, "0"}, {F::sfDayOfMonth, "1"}, {F::sfMonth, "1"}},
            {1, 1, 2, 2, kAllWeekdays}},
        AtWordCase{
            "Annually",
            Schedule("@annually"),
            {{F::sfMinute, "0"}, {F::sfHour, "0"}, {F::sfDayOfMonth, "1"}, {F::sfMonth, "1"}},
            {1, 1, 2, 2, kAllWeekdays}},
        AtWordCase{"Monthly",
                   Schedule("@monthly"),
                   {{F::sfMinute, "0"}, {F::sfHour, "0"}, {F::sfDayOfMonth, "1"}},
                   {1, 1, 2, kAllMonths, kAllWeekdays}},
        AtWordCase{"Weekly",
                   Schedule("@weekly"),
                   {{F::sfMinute, "0"}, {F::sfHour, "0"}, {F::sfDayOfWeek, "0"}},
                   {1, 1, kAllDays, kAllMonths, 1}},
        AtWordCase{"Daily",
                   Schedule("@daily"),
                   {{F::sfMinute, "0"}, {F::sfHour, "0"}},
                   {1, 1, kAllDays, kAllMonths, kAllWeekdays}},
        AtWordCase{"Midnight",
                   Schedule("@midnight"),
                   {{F::sfMinute, "0"}, {F::sfHour, "0"}},
                   {1, 1, kAllDays, kAllMonths, kAllWeekdays}},
        AtWordCase{"Hourly",
                   Schedule("@hourly"),
                   {{F::sfMinute, "0"}},
                   {1, kAllHours, kAllDays, kAllMonths, kAllWeekdays}},
        AtWordCase{"AnotherFieldSetHasNoRewrite", Schedule("@daily", "5"), {}, {}},
        AtWordCase{"CronsWordsAreLowerCase", Schedule("@DAILY"), {}, {}},
        AtWordCase{"AtReboot", Schedule("@reboot"), {}, {}},
        AtWordCase{"NoWordOfCrons", Schedule("@often"), {}, {}}));

TEST(FieldRewrite, ShorthandWithoutAnExactRewriteIsListedWithoutWrites) {
  const std::vector<FieldRewrite> rewrites =
      ShorthandOf(Schedule("*/0", "@daily", "L", "*", "5#3"));
  std::vector<F> fields;
  std::vector<FieldCause> causes;
  for (const FieldRewrite& rewrite : rewrites) {
    fields.push_back(rewrite.field);
    causes.push_back(rewrite.cause);
  }
  EXPECT_EQ((std::vector<F>{F::sfMinute, F::sfHour, F::sfDayOfMonth, F::sfDayOfWeek}), fields);
  EXPECT_EQ((std::vector<FieldCause>{FieldCause::fcStep, FieldCause::fcAtWord,
                                     FieldCause::fcCalendarLetter, FieldCause::fcCalendarLetter}),
            causes);
  EXPECT_FALSE(AnyRewrite(rewrites));
  // A field that is no shorthand is not listed, though it sets nothing.
  EXPECT_TRUE(ShorthandOf(Schedule("60", "1 ,2", "5-1")).empty());
}

TEST(FieldRewrite, EveryFieldOfATaskIsRewrittenInFieldOrder) {
  const TTaskTexts texts = Schedule("*/30", "0-23/12", "*", "JAN,jul", "MON-FRI");
  const std::vector<FieldRewrite> rewrites = ShorthandOf(texts);
  ASSERT_TRUE(AnyRewrite(rewrites));
  const TTaskTexts written = WithRewrites(texts, rewrites);
  EXPECT_EQ(Schedule("0,30", "0,12", "*", "1,7", "1-5"), written);
  EXPECT_TRUE(ShorthandOf(written).empty());
}

}  // namespace
}  // namespace zarn
