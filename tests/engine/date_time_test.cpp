/*
 * Checks the date arithmetic that the calendar search and the logs' texts rest on. A moment is a
 * count of days since 30 December 1899 with the time of day as its fraction; the tests convert it
 * to date parts, milliseconds, wall minutes and text, and where possible back again. Much of the
 * weight lies on the edges: moments before the epoch, leap years at the turn of a century,
 * rounding of the fraction and values beyond the calendar.
 */
#include "engine/date_time.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

struct DateCase {
  DateTimeParts parts;
  // Whole days since 30 December 1899 plus the fraction of the day: noon on 1 May 2024 is 45413.5.
  TDateTime value;
  // Counts from Sunday as 0 to Saturday as 6.
  int dayOfWeek;
};

class DateTimeRoundTrip : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTimeRoundTrip, EncodesDecodesAndKnowsTheWeekday) {
  const DateCase& c = GetParam();
  EXPECT_DOUBLE_EQ(c.value, EncodeDateTime(c.parts));
  const DateTimeParts back = DecodeDateTime(c.value);
  EXPECT_EQ(c.parts.year, back.year);
  EXPECT_EQ(c.parts.month, back.month);
  EXPECT_EQ(c.parts.day, back.day);
  EXPECT_EQ(c.parts.hour, back.hour);
  EXPECT_EQ(c.parts.minute, back.minute);
  EXPECT_EQ(c.parts.second, back.second);
  // The weekday is worked out by two routes, from the day count and from the date, and both must
  // agree.
  EXPECT_EQ(c.dayOfWeek, DayOfWeek(c.value));
  EXPECT_EQ(c.dayOfWeek, WeekdayOf(c.parts.year, c.parts.month, c.parts.day));
}

// Before the epoch the fraction still counts forward from midnight: 1 January 1800 is day -36522,
// so 06:00 is -36522 + 0.25 = -36521.75. Day 61 is 1 March 1900 only because 1900 has no 29
// February.
INSTANTIATE_TEST_SUITE_P(
    KnownDays, DateTimeRoundTrip,
    ::testing::Values(DateCase{{1899, 12, 30, 0, 0, 0, 0}, 0.0, 6},
                      DateCase{{2024, 5, 1, 12, 0, 0, 0}, 45413.5, 3},
                      DateCase{{2024, 2, 29, 6, 0, 0, 0}, 45351.25, 4},
                      DateCase{{2000, 1, 2, 18, 0, 0, 0}, 36527.75, 0},
                      DateCase{{1900, 3, 1, 0, 0, 0, 0}, 61.0, 4},
                      DateCase{{1800, 1, 1, 6, 0, 0, 0}, -36521.75, 3}));

TEST(DateTime, MonthLengthsFollowTheGregorianLeapYears) {
  const struct {
    int year, month, days;
  } cases[] = {{2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29},
               {2024, 4, 30}, {2024, 12, 31}, {2024, 1, 31}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.days, DaysInMonth(c.year, c.month)) << c.year << "-" << c.month;
  }
}

// Integer division in C++ rounds toward zero, which would put the millisecond before the epoch
// into minute 0. An exact multiple must stay as it is and not drop by one more.
TEST(DateTime, FloorDivisionRoundsMomentsBeforeTheEpochDown) {
  EXPECT_EQ(-1, FloorDiv(-1, kMsPerMinute));
  EXPECT_EQ(-1, FloorDiv(-kMsPerMinute, kMsPerMinute));
  EXPECT_EQ(0, FloorDiv(kMsPerMinute - 1, kMsPerMinute));
  EXPECT_EQ(-12 * kMsPerHour, ToMilliseconds(-0.5));
  EXPECT_DOUBLE_EQ(-0.5, FromMilliseconds(-12 * kMsPerHour));
}

// The fraction for 10:30:59 has no exact binary form and may lie a hair below the second; cutting
// it off instead of rounding would then show 58.
TEST(DateTime, DecodingRoundsToTheMillisecondSoSecondsDoNotSlip) {
  const TDateTime value = EncodeDateTime({2024, 5, 1, 10, 30, 59, 0});
  EXPECT_EQ(59, DecodeDateTime(value).second);
  EXPECT_EQ(30, DecodeDateTime(value).minute);
}

TEST(DateTime, IsoDateNamesTheDayFile) {
  // The last millisecond of a day must not round up into the next day's date.
  EXPECT_EQ("2024-05-01", FormatIsoDate(EncodeDateTime({2024, 5, 1, 23, 59, 59, 999})));
}

TEST(DateTime, PortableTextLeavesOutMidnight) {
  EXPECT_EQ("2024/05/01", FormatPortableDateTime(EncodeDateTime({2024, 5, 1, 0, 0, 0, 0})));
  // The hour has no leading zero, while minutes and seconds are padded to two digits.
  EXPECT_EQ("2024/05/01 9:05:07", FormatPortableDateTime(EncodeDateTime({2024, 5, 1, 9, 5, 7, 0})));
}

// Huge values are held at the ends of the calendar, years 1 and 9999, and a value that is not a
// number decodes to the epoch's year.
TEST(DateTime, OutOfRangeValuesDecodeWithoutOverflow) {
  EXPECT_EQ(9999, DecodeDateTime(1e300).year);
  EXPECT_EQ(1, DecodeDateTime(-1e300).year);
  EXPECT_EQ(1899, DecodeDateTime(std::numeric_limits<double>::quiet_NaN()).year);
}

TEST(DateTime, WallMinutesCountFromTheDateTimeEpoch) {
  const struct {
    DateTimeParts parts;
  } cases[] = {{{1899, 12, 30, 0, 0}}, {{1600, 2, 29, 23, 59}}, {{2024, 3, 10, 2, 30}},
               {{2100, 3, 1, 0, 1}},   {{1, 1, 1, 0, 0}},       {{9999, 12, 31, 23, 59}}};
  for (const auto& c : cases) {
    const DateTimeParts& p = c.parts;
    const std::int64_t wall = WallMinuteOf(p.year, p.month, p.day, p.hour, p.minute);
    const CalendarMinute minute{p.year, p.month, p.day, p.hour, p.minute};
    // Wall minutes and milliseconds must share one epoch, so the count times 60000 has to match
    // the encoded moment, for the years before 1899 too.
    EXPECT_EQ(ToMilliseconds(EncodeDateTime(p)), wall * kMsPerMinute) << p.year;
    EXPECT_EQ(wall, WallMinuteOf(minute)) << p.year;
    EXPECT_EQ(minute, CalendarOfWallMinute(wall)) << p.year;
    EXPECT_EQ(p.year, YearOfWallMinute(wall));
  }
}

TEST(DateTime, MinutesBeforeTheEpochRoundDown) {
  // One millisecond before the epoch belongs to minute -1, which is 23:59 on 29 December 1899.
  EXPECT_EQ(-1, WallMinuteOfMs(-1));
  EXPECT_EQ(0, WallMinuteOfMs(59999));
  EXPECT_EQ((CalendarMinute{1899, 12, 29, 23, 59}), CalendarOfWallMinute(-1));
}

// Day by day across the turns where the leap rules change (a century, the
// 400-year cycle), the day numbers, the calendar and the weekday agree.
TEST(DateTime, DayNumbersWalkTheCalendarDayByDay) {
  // Each walk covers three years around a turn: 1600 is a leap year, 1900 and 2100 are not.
  for (const int firstYear : {1599, 1899, 2099}) {
    std::int64_t dayNumber = DayNumberOf(firstYear, 1, 1);
    int weekday = WeekdayOf(firstYear, 1, 1);
    for (int year = firstYear; year <= firstYear + 2; ++year) {
      for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= DaysInMonth(year, month); ++day) {
          ASSERT_EQ(dayNumber, DayNumberOf(year, month, day)) << year << "-" << month << "-" << day;
          // Noon keeps half a day's distance from both midnights, so rounding can't tip the result
          // into a neighbouring day.
          const DateTimeParts p = DecodeDateTime(static_cast<TDateTime>(dayNumber) + 0.5);
          ASSERT_EQ(year, p.year);
          ASSERT_EQ(month, p.month);
          ASSERT_EQ(day, p.day);
          ASSERT_EQ(weekday, DayOfWeek(static_cast<TDateTime>(dayNumber)));
          ++dayNumber;
          // Day number and weekday are computed once, on the first of January, and then only
          // counted on, which makes them a check that is independent of the leap year rules.
          weekday = (weekday + 1) % 7;
        }
      }
    }
  }
}

TEST(DateTime, TheMinuteAtOrAfterAMomentStartsAtItsSecondZero) {
  const TDateTime late = EncodeDateTime({2024, 12, 31, 23, 59, 30, 0});
  EXPECT_EQ((CalendarMinute{2025, 1, 1, 0, 0}), MinuteAtOrAfter(late));
  const CalendarMinute exact{2024, 2, 29, 6, 0};
  EXPECT_EQ(exact, MinuteAtOrAfter(DateTimeOf(exact)));
}

}  // namespace
}  // namespace zarn
