/*
 * Checks the search for a schedule's next due minutes on a plain calendar, with no time zone
 * involved. Hand-written cases turn cron fields into a task, pass its slots to NextRuns and
 * compare the minutes as text. Further tests feed bit masks to the search directly, or pit it
 * against two independent judges: the scheduler's own IsDue, asked minute by minute, and the
 * diagnosis that says why a task can't ever run. The random tests use fixed seeds, so a failure
 * comes back on the next run.
 */
#include "engine/calendar/next_run.h"
#include "engine/scheduler/task_diagnosis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/fields/field_diagnosis.h"
#include "engine/scheduler/cron_task.h"
#include "tests/fakes/task_fixture.h"

namespace zarn {
namespace {

using testing::Fields;
using testing::TaskFixture;

// Both sides of the comparisons go through this format, so a mismatch prints as readable dates
// instead of raw structs.
std::string Text(const CalendarMinute& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

std::vector<std::string> Texts(const std::vector<CalendarMinute>& runs) {
  std::vector<std::string> texts;
  for (const CalendarMinute& run : runs) texts.push_back(Text(run));
  return texts;
}

// --- Due minutes ---

struct RunCase {
  const char* title;
  Fields fields;
  // The search includes this minute itself: from 10:30, a task due at 10:30 has its first run
  // right there.
  CalendarMinute from;
  // The length of this list also sets how many runs are asked for, so an empty list would check
  // nothing.
  std::vector<std::string> expected;
};

class NextRunFinds : public TaskFixture, public ::testing::TestWithParam<RunCase> {};

TEST_P(NextRunFinds, TheFirstDueMinutesAtOrAfterTheStart) {
  const RunCase& c = GetParam();
  const TCronTask& task = MakeTask(c.fields);
  // A schedule that has runs must give no reason for being never due, so each case checks the
  // diagnosis as well as the search.
  EXPECT_TRUE(NeverDueReasons(task).empty());
  EXPECT_EQ(c.expected, Texts(NextRuns(task.Slots(), c.from, c.expected.size())));
}

// A day of month and a weekday must both match, so "13" with "5" gives only Fridays the 13th. The
// leap day cases reach furthest: 29 February moves on five weekdays from one leap year to the
// next, so after Thursday in 2024 it falls on Tuesday, Sunday, Friday, Wednesday and, in 2044,
// Monday. From 2097 the next one is in 2104, because 2100 is no leap year. A range partly outside
// its field is cut, so minutes "50-70" run from 50 to 59.
INSTANTIATE_TEST_SUITE_P(
    NextRun, NextRunFinds,
    ::testing::Values(
        RunCase{"OfficeHoursOnWeekdaysSkipTheWeekend",
                {"0", "9-17", "*", "*", "1-5"},
                {2024, 5, 3, 16, 30},  // a Friday
                {"2024-05-03 17:00", "2024-05-06 09:00", "2024-05-06 10:00"}},
        RunCase{"AMinuteListRunsFourTimesAnHour",
                {"0,15,30,45"},
                {2024, 5, 1, 12, 7},
                {"2024-05-01 12:15", "2024-05-01 12:30", "2024-05-01 12:45", "2024-05-01 13:00"}},
        RunCase{"TheStartMinuteItselfCounts",
                {"30", "10"},
                {2024, 5, 1, 10, 30},
                {"2024-05-01 10:30", "2024-05-02 10:30"}},
        RunCase{"DaysOfMonthListSkipsToTheNextMonth",
                {"0", "0", "1,15"},
                {2024, 5, 16, 0, 0},
                {"2024-06-01 00:00", "2024-06-15 00:00", "2024-07-01 00:00"}},
        RunCase{"MonthRangesSkipTheSummer",
                {"0", "0", "1", "1-3,10-12"},
                {2024, 3, 31, 23, 59},
                {"2024-10-01 00:00", "2024-11-01 00:00", "2024-12-01 00:00", "2025-01-01 00:00"}},
        RunCase{"WeekendDaysAreSundayAndSaturday",
                {"0", "12", "*", "*", "0,6"},
                {2024, 5, 1, 0, 0},
                {"2024-05-04 12:00", "2024-05-05 12:00", "2024-05-11 12:00"}},
        RunCase{"ARangeOfWeekdayNamesMeansSundayAlone",  // both ends count as 0
                {"0", "12", "*", "*", "MON-FRI"},
                {2024, 5, 1, 0, 0},
                {"2024-05-05 12:00", "2024-05-12 12:00"}},
        RunCase{"ARangeBeyondTheFieldKeepsItsPartInside",
                {"50-70", "8"},
                {2024, 5, 1, 8, 58},
                {"2024-05-01 08:58", "2024-05-01 08:59", "2024-05-02 08:50"}},
        RunCase{"DayAndWeekdayBothHoldOnFridayThe13th",
                {"0", "0", "13", "*", "5"},
                {2024, 1, 1, 0, 0},
                {"2024-09-13 00:00", "2024-12-13 00:00", "2025-06-13 00:00", "2026-02-13 00:00",
                 "2026-03-13 00:00"}},
        RunCase{"Day31OnlyInMonthsThatHaveIt",
                {"0", "0", "31"},
                {2024, 4, 1, 0, 0},
                {"2024-05-31 00:00", "2024-07-31 00:00", "2024-08-31 00:00"}},
        RunCase{"February29thWaitsForALeapYear",
                {"0", "0", "29", "2"},
                {2025, 1, 1, 0, 0},
                {"2028-02-29 00:00", "2032-02-29 00:00"}},
        RunCase{"February29thSkipsACenturyThatIsNoLeapYear",
                {"0", "0", "29", "2"},
                {2097, 1, 1, 0, 0},
                {"2104-02-29 00:00"}},
        RunCase{"February29thOnAMondayTakesDecades",
                {"0", "0", "29", "2", "1"},
                {2025, 1, 1, 0, 0},
                {"2044-02-29 00:00"}},
        RunCase{"EveryMinuteRollsOverTheYearEnd",
                {},
                {2024, 12, 31, 23, 59},
                {"2024-12-31 23:59", "2025-01-01 00:00", "2025-01-01 00:01"}},
        RunCase{"AnHourlyTaskRollsOverTheYearEnd",
                {"0"},
                {2024, 12, 31, 23, 1},
                {"2025-01-01 00:00", "2025-01-01 01:00"}},
        RunCase{"ALateMinuteInTheLastHourMovesToTheNextDay",
                {"5", "23"},
                {2024, 2, 28, 23, 6},
                {"2024-02-29 23:05", "2024-03-01 23:05"}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.title); });

// --- Exactness ---

TEST(NextRun, TheSearchStartsAtTheMinuteAtOrAfterAMoment) {
  // The last number of a moment is its milliseconds: a single one past 12:00 already moves the
  // search to 12:01, and the later cases carry that step over a year end and into a leap day.
  struct Case {
    DateTimeParts moment;
    const char* minute;
  } const cases[] = {
      {{2027, 3, 1, 12, 0, 0, 0}, "2027-03-01 12:00"},
      {{2027, 3, 1, 12, 0, 0, 1}, "2027-03-01 12:01"},
      {{2027, 3, 1, 12, 0, 59, 999}, "2027-03-01 12:01"},
      {{2026, 12, 31, 23, 59, 30, 0}, "2027-01-01 00:00"},
      {{2028, 2, 28, 23, 59, 1, 0}, "2028-02-29 00:00"},
  };
  for (const Case& c : cases) {
    const CalendarMinute minute = MinuteAtOrAfter(EncodeDateTime(c.moment));
    EXPECT_EQ(c.minute, Text(minute));
    // A whole minute turned into a moment and back must stay put; a rounding error in the
    // fractional day would push it to the next minute.
    EXPECT_EQ(minute, MinuteAtOrAfter(DateTimeOf(minute))) << c.minute;
  }
}

TEST(NextRun, EveryDateOfTheCalendarFallsOnEveryWeekday) {
  for (int month = 1; month <= 12; ++month) {
    // The year 2000 is a leap year, so 29 February is among the dates tried.
    for (int day = 1; day <= DaysInMonth(2000, month); ++day) {
      for (int weekday = 0; weekday < 7; ++weekday) {
        // In each mask bit n stands for value n, so minute 0 and hour 0 are both the mask 1, while
        // day 1 is bit 1 and Sunday is bit 0.
        ScheduleSlots slots{1, 1, 1u << day, static_cast<std::uint16_t>(1u << month),
                            static_cast<std::uint8_t>(1u << weekday)};
        // Starting just after February 2097 gives 29 February its longest wait. The first one
        // comes in 2104, and the seven leap years up to 2128 are needed to cover all seven
        // weekdays, so the search must look 31 years ahead.
        const auto runs = NextRuns(slots, {2097, 3, 1, 0, 0}, 1);
        ASSERT_EQ(1u, runs.size()) << month << "/" << day << " weekday " << weekday;
        EXPECT_EQ(month, runs[0].month);
        EXPECT_EQ(day, runs[0].day);
        EXPECT_EQ(weekday, WeekdayOf(runs[0].year, month, day));
      }
    }
  }
}

class NextRunAgrees : public TaskFixture, public ::testing::Test {};

// A random pick of `count` values from low..high, as a comma list.
std::string RandomList(std::mt19937& random, int low, int high, int count) {
  std::string text;
  // Values may be drawn twice, so the list can name fewer distinct values than the count asks for.
  for (int i = 0; i < count; ++i) {
    if (!text.empty()) text += ',';
    text += std::to_string(std::uniform_int_distribution<int>(low, high)(random));
  }
  return text;
}

TEST_F(NextRunAgrees, WithTheSchedulersCheckMinuteByMinute) {
  std::mt19937 random(20240501);
  for (int i = 0; i < 40; ++i) {
    // A braced list is evaluated from left to right, which fixes the order of the random draws.
    // Days are limited for odd i and months for multiples of 3, so i = 3 limits both and i = 2
    // neither.
    const Fields fields{RandomList(random, 0, 59, 3), RandomList(random, 0, 23, 4),
                        i % 2 ? RandomList(random, 1, 31, 12) : "*",
                        i % 3 ? "*" : RandomList(random, 1, 12, 8), RandomList(random, 0, 6, 4)};
    TCronTask& task = MakeTask(fields);
    // Starting at 22:00 on 28 December puts the end of a year just ahead, in 2024, 2025 or 2026.
    const CalendarMinute from{2024 + i % 3, 12, 28, 22, 0};
    const auto runs = NextRuns(task.Slots(), from, 3);
    // The walk below ends at the last run found, so it can't start without one.
    ASSERT_EQ(3u, runs.size());

    std::vector<std::string> due;
    TDateTime moment = EncodeDateTime({from.year, from.month, from.day, from.hour, 0, 0, 0});
    const TDateTime last = EncodeDateTime({runs.back().year, runs.back().month, runs.back().day,
                                           runs.back().hour, runs.back().minute, 0, 0});
    // The slack of 1e-7 days is about 9 milliseconds: enough to absorb rounding in the fractional
    // day, so that the last run is still checked, and far too little to let in another minute.
    for (int minute = 0; moment <= last + 1e-7; ++minute) {
      if (task.IsDue(moment)) {
        const DateTimeParts p = DecodeDateTime(moment);
        due.push_back(Text({p.year, p.month, p.day, p.hour, p.minute}));
      }
      // Each moment is encoded afresh from the start with a growing minute count, which passes 59:
      // 120 minutes after 22:00 is the next midnight. Adding a minute's fraction over and over
      // would pile up rounding errors.
      moment = EncodeDateTime({from.year, from.month, from.day, from.hour, minute + 1, 0, 0});
    }
    EXPECT_EQ(due, Texts(runs)) << fields.minute << " " << fields.hour << " " << fields.dayOfMonth
                                << " " << fields.month << " " << fields.dayOfWeek;
  }
}

TEST_F(NextRunAgrees, NeverMeansNoRunAndARunMeansNoReason) {
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    // The ranges reach one past the valid values, to day 32, month 13 and weekday 7, so lists that
    // set nothing turn up beside dates that don't exist, such as 30 February.
    const Fields fields{"0", "0", RandomList(random, 28, 32, 2), RandomList(random, 1, 13, 2),
                        RandomList(random, 0, 7, 1)};
    const TCronTask& task = MakeTask(fields);
    const bool never = NextRuns(task.Slots(), {2023, 6, 1, 0, 0}, 1).empty();
    // The check works both ways: a schedule without a run must have a reason, and one with a run,
    // however many years away, must have none.
    EXPECT_EQ(never, !NeverDueReasons(task).empty())
        << fields.dayOfMonth << " " << fields.month << " " << fields.dayOfWeek;
  }
}

}  // namespace
}  // namespace zarn
