#include "engine/calendar/minute_plan.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zarn {
namespace {

using Kind = MinutePlan::Kind;

constexpr std::int64_t kMinute = kMsPerMinute;
constexpr std::int64_t kLast = 1000;  // the last minute checked
constexpr std::int64_t At(std::int64_t minute, std::int64_t ms) { return minute * kMinute + ms; }

struct PlanCase {
  const char* name;
  std::int64_t nowMs;
  Kind kind;
  std::int64_t first, last;  // minutes to check, or skipped minutes
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

class MinutePlanCases : public ::testing::TestWithParam<PlanCase> {};

TEST_P(MinutePlanCases, SortsTheGapIntoItsCase) {
  const PlanCase& c = GetParam();
  const MinutePlan plan = PlanMinutes(kLast, c.nowMs);
  EXPECT_EQ(c.kind, plan.kind);
  if (c.kind == Kind::mpCheck) {
    EXPECT_EQ(c.first, plan.firstMinute);
    EXPECT_EQ(c.last, plan.lastMinute);
  } else if (c.kind == Kind::mpCheckTogether) {
    EXPECT_EQ(c.first, plan.firstMinute);
    EXPECT_EQ(c.last, plan.lastMinute);
  } else if (c.kind == Kind::mpSkipForward) {
    EXPECT_EQ(c.first, plan.skippedFirst);
    EXPECT_EQ(c.last, plan.skippedLast);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, MinutePlanCases,
    ::testing::Values(
        PlanCase{"NextMinuteOnTime", At(kLast + 1, 2250), Kind::mpCheck, kLast + 1, kLast + 1},
        PlanCase{"NextMinuteLateInTheMinute", At(kLast + 1, 45000), Kind::mpCheck, kLast + 1, kLast + 1},
        PlanCase{"EarlyTickBeforeSecondTwo", At(kLast + 1, 1999), Kind::mpWait, 0, 0},
        PlanCase{"SameMinuteAgain", At(kLast, 30000), Kind::mpWait, 0, 0},
        PlanCase{"ClockSetBackThreeSeconds", At(kLast, 59000), Kind::mpWait, 0, 0},
        PlanCase{"StallOfSeventySeconds", At(kLast + 2, 12000), Kind::mpCheck, kLast + 1, kLast + 2},
        PlanCase{"StallEndingBeforeSecondTwo", At(kLast + 3, 500), Kind::mpCheck, kLast + 1, kLast + 2},
        PlanCase{"ClockSetForwardTwoHours", At(kLast + 121, 2500), Kind::mpCheckTogether,
                 kLast + 1, kLast + 121},
        PlanCase{"JumpEndingBeforeSecondTwo", At(kLast + 121, 1000), Kind::mpCheckTogether,
                 kLast + 1, kLast + 120}),
    [](const auto& info) { return std::string(info.param.name); });

// Each threshold on both sides, with the tick that was meant for the minute
// after kLast landing where real ticks land: a little early (before second 2,
// so its own minute is not due yet), on its aim, and a little late. The gap
// is the whole minutes from kLast + 1 to the minute the clock shows.
constexpr std::int64_t kEarly = 1950;
constexpr std::int64_t kOnAim = kAimOffsetMs;
constexpr std::int64_t kLate = 2950;

INSTANTIATE_TEST_SUITE_P(
    Thresholds, MinutePlanCases,
    ::testing::Values(
        // Late by 5 minutes: a catch-up, each minute on its own.
        PlanCase{"Late5EarlyTick", At(kLast + 6, kEarly), Kind::mpCheck, kLast + 1, kLast + 5},
        PlanCase{"Late5OnAim", At(kLast + 6, kOnAim), Kind::mpCheck, kLast + 1, kLast + 6},
        PlanCase{"Late5LateTick", At(kLast + 6, kLate), Kind::mpCheck, kLast + 1, kLast + 6},
        // Late by 6: checked as one.
        PlanCase{"Late6EarlyTick", At(kLast + 7, kEarly), Kind::mpCheckTogether, kLast + 1, kLast + 6},
        PlanCase{"Late6OnAim", At(kLast + 7, kOnAim), Kind::mpCheckTogether, kLast + 1, kLast + 7},
        PlanCase{"Late6LateTick", At(kLast + 7, kLate), Kind::mpCheckTogether, kLast + 1, kLast + 7},
        // Late by 3 hours: still checked as one.
        PlanCase{"Late180EarlyTick", At(kLast + 181, kEarly), Kind::mpCheckTogether, kLast + 1,
                 kLast + 180},
        PlanCase{"Late180OnAim", At(kLast + 181, kOnAim), Kind::mpCheckTogether, kLast + 1, kLast + 181},
        PlanCase{"Late180LateTick", At(kLast + 181, kLate), Kind::mpCheckTogether, kLast + 1,
                 kLast + 181},
        // Late by 3 hours and 1 minute: the missed minutes are given up.
        PlanCase{"Late181EarlyTick", At(kLast + 182, kEarly), Kind::mpSkipForward, kLast + 1,
                 kLast + 181},
        PlanCase{"Late181OnAim", At(kLast + 182, kOnAim), Kind::mpSkipForward, kLast + 1, kLast + 181},
        PlanCase{"Late181LateTick", At(kLast + 182, kLate), Kind::mpSkipForward, kLast + 1,
                 kLast + 181},
        // Set back by 5 minutes: nothing is checked until kLast + 1.
        PlanCase{"SetBack5EarlyTick", At(kLast - 4, kEarly), Kind::mpWait, 0, 0},
        PlanCase{"SetBack5OnAim", At(kLast - 4, kOnAim), Kind::mpWait, 0, 0},
        PlanCase{"SetBack5LateTick", At(kLast - 4, kLate), Kind::mpWait, 0, 0},
        // Set back by 6: the clock repeats minutes checked before.
        PlanCase{"SetBack6EarlyTick", At(kLast - 5, kEarly), Kind::mpRepeatedStretch, 0, 0},
        PlanCase{"SetBack6OnAim", At(kLast - 5, kOnAim), Kind::mpRepeatedStretch, 0, 0},
        PlanCase{"SetBack6LateTick", At(kLast - 5, kLate), Kind::mpRepeatedStretch, 0, 0},
        // Set back by 3 hours: still a repeated stretch.
        PlanCase{"SetBack180EarlyTick", At(kLast - 179, kEarly), Kind::mpRepeatedStretch, 0, 0},
        PlanCase{"SetBack180OnAim", At(kLast - 179, kOnAim), Kind::mpRepeatedStretch, 0, 0},
        PlanCase{"SetBack180LateTick", At(kLast - 179, kLate), Kind::mpRepeatedStretch, 0, 0},
        // Set back by 3 hours and 1 minute: a fresh start.
        PlanCase{"SetBack181EarlyTick", At(kLast - 180, kEarly), Kind::mpClockSetBack, 0, 0},
        PlanCase{"SetBack181OnAim", At(kLast - 180, kOnAim), Kind::mpClockSetBack, 0, 0},
        PlanCase{"SetBack181LateTick", At(kLast - 180, kLate), Kind::mpClockSetBack, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MinutePlan, NextCheckAimsAtSecondTwoOfTheNextMinute) {
  EXPECT_EQ(At(kLast + 1, kAimOffsetMs) - At(kLast, 3000),
            DelayUntilNextCheck(kLast, At(kLast, 3000), 100));
}

TEST(MinutePlan, OverdueCheckWaitsOnlyTheMinimum) {
  EXPECT_EQ(100, DelayUntilNextCheck(kLast, At(kLast + 3, 0), 100));
}

}  // namespace
}  // namespace zarn
