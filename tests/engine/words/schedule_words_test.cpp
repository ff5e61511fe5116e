// The schedule in words, through DescribeSchedule: what the five fields read
// as, never their text.
#include <gtest/gtest.h>

#include <string>

#include "engine/words/schedule_preview.h"
#include "engine/words/schedule_words.h"
#include "tests/fakes/task_fields.h"

namespace zarn {
namespace {

using testing::Fields;
using testing::TextsOf;


// One schedule and the full sentence expected for it.
struct WordsCase {
  const char* title;
  // Trailing fields that are left out act as "*", so {} is every minute and {"15"} is minute 15 of
  // every hour.
  Fields fields;
  // Compared as a whole, so punctuation and the order of the parts count as well.
  std::u16string words;
};

class ScheduleWordsOf : public ::testing::TestWithParam<WordsCase> {};

// Starts from the field texts, so each row covers both steps: reading the fields into values and
// putting those values into words. A failing row can therefore come from either.
TEST_P(ScheduleWordsOf, TellsWhatTheFieldsReadAs) {
  EXPECT_EQ(GetParam().words, DescribeSchedule(TextsOf(GetParam().fields)));
}

// The wording follows the set of values, so "3-5,4-8,8" becomes months 3 to 8, and ranges that
// cover every value read like "*". Minutes "0,30" with hours "9,18" make four clock times, which
// are listed; with "9-11" they make six, and hours and minutes are told apart. Notes on missing
// days look only at the chosen months: day 31 in months 1 to 6 excludes 2, 4 and 6. For "30,31"
// only February is excluded, because April still has a 30th.
INSTANTIATE_TEST_SUITE_P(
    ScheduleWords, ScheduleWordsOf,
    ::testing::Values(
        // Every field set, and the time of day alone.
        WordsCase{"EveryMinute", {}, u"毎分"},
        WordsCase{"AClockTimeEveryDay", {"0", "12"}, u"毎日12:00"},
        WordsCase{"MinutesPastEveryHour", {"15"}, u"毎時15分"},
        WordsCase{"EveryMinuteOfSomeHours", {"*", "9-17"}, u"毎日9～17時の毎分"},
        WordsCase{"AFewClockTimes", {"0,30", "9,18"}, u"毎日9:00、9:30、18:00、18:30"},
        WordsCase{"MoreTimesAsHoursAndMinutes", {"0,30", "9-11"}, u"毎日9～11時の0分と30分"},
        WordsCase{"MinutesBeforeTenHaveTwoDigits", {"5", "0"}, u"毎日0:05"},
        // Ranges and lists: three or more in a row as a range.
        WordsCase{"ARangeAndAValue", {"0-5,10"}, u"毎時0～5分と10分"},
        WordsCase{"TwoInARowAreTwoValues", {"0-1"}, u"毎時0分と1分"},
        WordsCase{"ListsOfThreeAndMore", {"0", "0", "1", "1,4,7,10"}, u"1月、4月、7月、10月の1日、0:00"},
        WordsCase{"OverlappingPiecesAreOneRange", {"0", "0", "*", "3-5,4-8,8"}, u"3～8月の毎日、0:00"},
        // The days.
        WordsCase{"WorkingHoursOnWeekdays",
                  {"0,30", "9-17", "*", "*", "1-5"},
                  u"毎週月曜日～金曜日、9～17時の0分と30分"},
        WordsCase{"SundayIsZero", {"0", "8", "*", "*", "0,6"}, u"毎週日曜日と土曜日、8:00"},
        WordsCase{"ADayOfEveryMonth", {"0", "*", "1"}, u"毎月1日、毎時0分"},
        WordsCase{"ADateOfEveryYear", {"0", "0", "1", "1"}, u"毎年1月1日、0:00"},
        WordsCase{"EveryDayOfSomeMonths", {"0", "0", "*", "12"}, u"12月の毎日、0:00"},
        WordsCase{"WeekdaysOfSomeMonths",
                  {"10,40", "6-22", "*", "3-11", "1-5"},
                  u"3～11月の月曜日～金曜日、6～22時の10分と40分"},
        // Both day fields restricted: a day must match both.
        WordsCase{"FridayTheThirteenth", {"0", "12", "13", "*", "5"},
                  u"毎月13日が金曜日に当たる日だけ、12:00"},
        WordsCase{"TheFirstMondayOfEachMonth", {"0", "0", "1-7", "*", "1"},
                  u"毎月1～7日のうち月曜日に当たる日だけ、0:00"},
        WordsCase{"BothDayFieldsInSomeMonths", {"0", "0", "13", "1-3", "5"},
                  u"1～3月の13日が金曜日に当たる日だけ、0:00"},
        // Days some months do not have.
        WordsCase{"Day31InAllMonths", {"0", "0", "31"},
                  u"毎月31日（2月、4月、6月、9月、11月を除く）、0:00"},
        WordsCase{"Day31InSomeMonths", {"0", "0", "31", "1-6"},
                  u"1～6月の31日（2月、4月、6月を除く）、0:00"},
        WordsCase{"Days30And31", {"0", "0", "30,31"}, u"毎月30日と31日（2月を除く）、0:00"},
        WordsCase{"TheLeapDay", {"0", "0", "29", "2"}, u"毎年2月29日（うるう年だけ）、0:00"},
        WordsCase{"TheLastDaysOfEveryMonth", {"0", "0", "29-31"},
                  u"毎月29～31日（2月はうるう年だけ）、0:00"},
        WordsCase{"Day28IsInEveryMonth", {"0", "0", "28"}, u"毎月28日、0:00"},
        // What the fields read as, not their text.
        WordsCase{"ValuesOutOfRangeAreIgnored", {"0,60", "24,3"}, u"毎日3:00"},
        WordsCase{"AStepReadsAsItsStart", {"0", "0-23/2"}, u"毎日0:00"},
        WordsCase{"SevenForSundayReadsAsNothing", {"0", "0", "*", "*", "6,7"}, u"毎週土曜日、0:00"},
        WordsCase{"WeekdayNamesReadAsSunday", {"0", "9", "*", "*", "MON-FRI"}, u"毎週日曜日、9:00"},
        WordsCase{"AWildcardInAListIsItsNumbersOnly", {"0", "0", "*", "*", "*,0"},
                  u"毎週日曜日、0:00"},
        WordsCase{"AllValuesWrittenOutAreAllSet", {"0-59", "0-23", "1-31", "1-12", "0-6"}, u"毎分"},
        WordsCase{"BlanksAroundTheFields", {" 0 ", "\t12", "*", "*", "* "}, u"毎日12:00"},
        // Never.
        WordsCase{"February30th", {"0", "0", "30", "2"}, u"実行されません：2月には30日がありません"},
        WordsCase{"Day31InShortMonths", {"0", "0", "31", "4,6"},
                  u"実行されません：4月と6月には31日がありません"},
        WordsCase{"ANameThatSetsNothing", {"0", "0", "1", "JAN"},
                  u"実行されません：月に有効な値がありません（MON や JAN などの名前には対応していません）"},
        WordsCase{"SeveralReasons", {"*/5", "24", "31", "2,4"},
                  u"実行されません：分に有効な値がありません（「/」を使った間隔の指定には対応していません）。"
                  u"時に有効な値がありません（0～23の範囲外の値は無視されます）。"
                  u"2月と4月には31日がありません"}),
    [](const auto& info) { return std::string(info.param.title); });

// Calls ScheduleWords directly with slots filled by hand and expects the same sentence as the row
// FridayTheThirteenth, which shows that the words need nothing from the texts when the schedule
// can run.
TEST(ScheduleWords, OfSlotsAreTheWordsOfTheTexts) {
  // In each mask bit n stands for the value n.
  ScheduleSlots slots;
  // Bit 0 alone, which is minute 0 and not a count of one minute.
  slots.minutes = 1;
  slots.hours = 1u << 12;
  slots.days = 1u << 13;
  // Bits 1 to 12, so every month is set; bit 0 stays clear because months count from 1. A full set
  // is what makes the sentence begin with "every month" instead of a list.
  slots.months = 0x1FFE;
  // Weekdays count from Sunday as 0, so bit 5 is Friday.
  slots.weekdays = 1u << 5;
  EXPECT_EQ(u"毎月13日が金曜日に当たる日だけ、12:00", ScheduleWords(slots));
}

}  // namespace
}  // namespace zarn
