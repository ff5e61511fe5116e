#pragma once

#include <cstdint>

#include "engine/date_time.h"

namespace zarn {

// Where a check lands against the last minute already checked. The scheduler
// keeps its own idea of that minute apart from the wall clock, so a late
// tick, a stall, sleep or a clock change each has a named answer.
struct MinutePlan {
  enum class Kind {
    mpWait,            // nothing new is due yet (early tick, clock set back a little)
    mpCheck,           // check firstMinute..lastMinute, each once, in order
    mpCheckTogether,   // a jump forward: firstMinute..lastMinute checked as one
    mpSkipForward,     // too late to catch up: skippedFirst..skippedLast are lost
    mpRepeatedStretch, // set back into minutes checked before: go on from the current minute
    mpClockSetBack,    // set back too far: start again from the current minute
  };
  Kind kind = Kind::mpWait;
  std::int64_t firstMinute = 0;
  std::int64_t lastMinute = -1;
  std::int64_t skippedFirst = 0;
  std::int64_t skippedLast = -1;
};

// A minute's check window: a tick from its second 2 to its second 14 checks
// it, and a timer set inside the window ticks once a minute; one set outside
// it takes short steps until a tick lands inside.
constexpr int kCheckWindowFirstSecond = 2;
constexpr int kCheckWindowLastSecond = 14;
// A minute is checked from its second 2 on.
constexpr std::int64_t kCheckWindowStartMs = kCheckWindowFirstSecond * kMsPerSecond;
// Where a checking tick aims inside the next minute: second 2, with room for
// a timer that fires a little early.
constexpr std::int64_t kAimOffsetMs = 2250;
// Gaps are counted in whole minutes, from the minute a tick was meant for to
// the minute the clock shows, so that where in its minute a tick lands (a
// little early, a little late) never moves a gap across a threshold.
// A check late by at most this many minutes still checks every minute it
// missed, each on its own.
constexpr std::int64_t kMaxCatchUpMinutes = 5;
// A clock set back by at most this many minutes re-checks nothing.
constexpr std::int64_t kMaxSetBackMinutes = 5;
// A jump of the clock (or a sleep) up to this long is made good; a longer one
// is taken as a fresh start.
constexpr std::int64_t kMaxClockChangeMinutes = 3 * 60;

// lastChecked: the last minute checked (minutes since the date-time epoch).
MinutePlan PlanMinutes(std::int64_t lastChecked, std::int64_t nowMs);

// Milliseconds from nowMs until the tick that should check the minute after
// lastChecked; never less than minimumMs.
std::int64_t DelayUntilNextCheck(std::int64_t lastChecked, std::int64_t nowMs,
                                 std::int64_t minimumMs);

}  // namespace zarn
