/*
 * Checks how the gap between the last minute checked and the clock is sorted into a plan: wait,
 * check, check together, skip forward, or one of the cases for a clock set back. Each table row
 * gives a clock time in milliseconds and the plan PlanMinutes must answer for it. Several rows sit
 * right at a boundary, so a threshold that moves by a millisecond or a minute fails a row by its
 * name. The plain tests at the end cover the delay until the next check and the rounding of
 * minutes.
 */
#include "engine/minute_plan.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

using Kind = MinutePlan::Kind;

constexpr std::int64_t kMinute = kMsPerMinute;
// Large enough that the rows going back up to 181 minutes stay above minute 0.
constexpr std::int64_t kLast = 1000;  // the last minute checked
constexpr std::int64_t At(std::int64_t minute, std::int64_t ms) { return minute * kMinute + ms; }

struct PlanCase {
  const char* name;
  std::int64_t nowMs;
  Kind kind;
  std::int64_t first, last;  // minutes to check, or skipped minutes
};

class MinutePlanCases : public ::testing::TestWithParam<PlanCase> {};

TEST_P(MinutePlanCases, SortsTheGapIntoItsCase) {
  const PlanCase& c = GetParam();
  const MinutePlan plan = PlanMinutes(kLast, c.nowMs);
  EXPECT_EQ(c.kind, plan.kind);
  // The kinds without a range hold 0, 0 in their rows and only have their kind compared.
  if (c.kind == Kind::kCheck) {
    EXPECT_EQ(c.first, plan.firstMinute);
    EXPECT_EQ(c.last, plan.lastMinute);
  } else if (c.kind == Kind::kCheckTogether) {
    EXPECT_EQ(c.first, plan.firstMinute);
    EXPECT_EQ(c.last, plan.lastMinute);
  } else if (c.kind == Kind::kSkipForward) {
    EXPECT_EQ(c.first, plan.skippedFirst);
    EXPECT_EQ(c.last, plan.skippedLast);
  }
}

// A minute counts from its second two on: at minute 1003 plus 500 ms the range ends at 1002.
// Lateness runs from second two of minute 1001, so minute 1006 plus 2000 ms is exactly five
// minutes late, and one millisecond more turns kCheck into kCheckTogether.
INSTANTIATE_TEST_SUITE_P(
    Gaps, MinutePlanCases,
    ::testing::Values(
        PlanCase{"NextMinuteOnTime", At(kLast + 1, 2250), Kind::kCheck, kLast + 1, kLast + 1},
        PlanCase{"NextMinuteLateInTheMinute", At(kLast + 1, 45000), Kind::kCheck, kLast + 1, kLast + 1},
        PlanCase{"EarlyTickBeforeSecondTwo", At(kLast + 1, 1999), Kind::kWait, 0, 0},
        PlanCase{"SameMinuteAgain", At(kLast, 30000), Kind::kWait, 0, 0},
        PlanCase{"ClockSetBackThreeSeconds", At(kLast, 59000), Kind::kWait, 0, 0},
        PlanCase{"ClockSetBackFiveMinutes", At(kLast - 5, 0), Kind::kWait, 0, 0},
        PlanCase{"ClockSetBackSixMinutes", At(kLast - 6, 59999), Kind::kRepeatedStretch, 0, 0},
        PlanCase{"ClockSetBackThreeHours", At(kLast - 180, 0), Kind::kRepeatedStretch, 0, 0},
        PlanCase{"ClockSetBackMoreThanThreeHours", At(kLast - 181, 59999), Kind::kClockSetBack, 0,
                 0},
        PlanCase{"StallOfSeventySeconds", At(kLast + 2, 12000), Kind::kCheck, kLast + 1, kLast + 2},
        PlanCase{"StallEndingBeforeSecondTwo", At(kLast + 3, 500), Kind::kCheck, kLast + 1, kLast + 2},
        PlanCase{"LateByExactlyFiveMinutes", At(kLast + 6, 2000), Kind::kCheck, kLast + 1, kLast + 6},
        PlanCase{"LateByMoreThanFiveMinutes", At(kLast + 6, 2001), Kind::kCheckTogether,
                 kLast + 1, kLast + 6},
        PlanCase{"ClockSetForwardTwoHours", At(kLast + 121, 2500), Kind::kCheckTogether,
                 kLast + 1, kLast + 121},
        PlanCase{"JumpEndingBeforeSecondTwo", At(kLast + 121, 1000), Kind::kCheckTogether,
                 kLast + 1, kLast + 120},
        PlanCase{"LateByExactlyThreeHours", At(kLast + 181, 2000), Kind::kCheckTogether,
                 kLast + 1, kLast + 181},
        PlanCase{"LateByMoreThanThreeHours", At(kLast + 181, 2001), Kind::kSkipForward,
                 kLast + 1, kLast + 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MinutePlan, NextCheckAimsAtSecondTwoOfTheNextMinute) {
  EXPECT_EQ(At(kLast + 1, kAimOffsetMs) - At(kLast, 3000),
            DelayUntilNextCheck(kLast, At(kLast, 3000), 100));
}

TEST(MinutePlan, OverdueCheckWaitsOnlyTheMinimum) {
  // The aim in minute 1001 has passed by minute 1003, so the minimum replaces a negative delay.
  EXPECT_EQ(100, DelayUntilNextCheck(kLast, At(kLast + 3, 0), 100));
}

TEST(MinutePlan, MinutesBeforeTheEpochRoundDown) {
  // Integer division cuts toward zero and would put -1 ms into minute 0 beside 59999.
  EXPECT_EQ(-1, MinuteOf(-1));
  EXPECT_EQ(0, MinuteOf(59999));
}

}  // namespace
}  // namespace zarn
