#include "engine/date_time.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

struct DateCase {
  DateTimeParts parts;
  TDateTime value;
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
  EXPECT_EQ(c.dayOfWeek, DayOfWeek(c.value));
  EXPECT_EQ(c.dayOfWeek, WeekdayOf(c.parts.year, c.parts.month, c.parts.day));
}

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

TEST(DateTime, FloorDivisionRoundsMomentsBeforeTheEpochDown) {
  EXPECT_EQ(-1, FloorDiv(-1, kMsPerMinute));
  EXPECT_EQ(-1, FloorDiv(-kMsPerMinute, kMsPerMinute));
  EXPECT_EQ(0, FloorDiv(kMsPerMinute - 1, kMsPerMinute));
  EXPECT_EQ(-12 * kMsPerHour, ToMilliseconds(-0.5));
  EXPECT_DOUBLE_EQ(-0.5, FromMilliseconds(-12 * kMsPerHour));
}

TEST(DateTime, DecodingRoundsToTheMillisecondSoSecondsDoNotSlip) {
  const TDateTime value = EncodeDateTime({2024, 5, 1, 10, 30, 59, 0});
  EXPECT_EQ(59, DecodeDateTime(value).second);
  EXPECT_EQ(30, DecodeDateTime(value).minute);
}

TEST(DateTime, IsoDateNamesTheDayFile) {
  EXPECT_EQ("2024-05-01", FormatIsoDate(EncodeDateTime({2024, 5, 1, 23, 59, 59, 999})));
}

TEST(DateTime, PortableTextLeavesOutMidnight) {
  EXPECT_EQ("2024/05/01", FormatPortableDateTime(EncodeDateTime({2024, 5, 1, 0, 0, 0, 0})));
  EXPECT_EQ("2024/05/01 9:05:07", FormatPortableDateTime(EncodeDateTime({2024, 5, 1, 9, 5, 7, 0})));
}

TEST(DateTime, OutOfRangeValuesDecodeWithoutOverflow) {
  EXPECT_EQ(9999, DecodeDateTime(1e300).year);
  EXPECT_EQ(1, DecodeDateTime(-1e300).year);
  EXPECT_EQ(1899, DecodeDateTime(std::numeric_limits<double>::quiet_NaN()).year);
}

}  // namespace
}  // namespace zarn
