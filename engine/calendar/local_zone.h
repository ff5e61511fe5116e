#pragma once

#include <cstdint>
#include <vector>

#include "engine/date_time.h"

namespace zarn {

class ISystem;

// A change of the local clock: at the local minute `at` (minutes since the
// date-time epoch, as the clock read before the change) it moves by
// `shiftMinutes`, forward when positive (the minutes at..at+shift-1 never
// show) and back when negative (at+shift..at-1 show twice).
struct ClockChange {
  std::int64_t at = 0;
  std::int32_t shiftMinutes = 0;
  // `at` as a calendar minute, for searches that compare calendar minutes;
  // filled by LocalZone, not compared.
  CalendarMinute calendar;

  bool operator==(const ClockChange& other) const {
    return at == other.at && shiftMinutes == other.shiftMinutes;
  }
};

// The local zone's clock changes, asked of the system one year at a time and
// kept for a run of years without gaps: a search across many tasks asks the
// system once per year.
class LocalZone {
 public:
  explicit LocalZone(ISystem& system) : FSystem(system) {}

  // The first change after the local minute `wall`. When the rest of its year
  // and the next hold none, a change of 0 minutes at the start of a later
  // year, so that a zone without changes costs little.
  ClockChange NextChangeAfter(std::int64_t wall);
  // The last change at or before the local minute `wall` and the first one
  // after it; a change of 0 minutes where the kept years hold none.
  struct Around {
    ClockChange atOrBefore;
    ClockChange after;
  };
  Around ChangesAround(std::int64_t wall);
  // The first change still ahead of a search that starts at `wall`: a
  // set-back after it, or a jump that skips it or ends at it. Asked by every
  // search of a check with the same start, so the last answer is kept.
  ClockChange ChangeAheadOf(std::int64_t wall);
  // The moment of the local minute `wall`, in seconds since 1970-01-01
  // 00:00 UTC, not before notBefore: of the two passes of a minute a
  // set-back shows twice, the first one still ahead; a minute the clock
  // skips gives the jump's end.
  std::int64_t UtcSecondsOf(std::int64_t wall, std::int64_t notBefore);

 private:
  // Makes the kept years reach from `year` to `year` + 1.
  void Cover(int year);
  std::vector<ClockChange>::const_iterator FirstAfter(std::int64_t wall);

  ISystem& FSystem;
  std::vector<ClockChange> FChanges;  // of the kept years, in order
  int FFirstYear = 0;
  int FLastYear = -1;
  std::int64_t FCoveredFrom = 0;  // the first minute of FFirstYear
  std::int64_t FCoveredTo = 0;    // the first minute after FLastYear
  std::int64_t FFastTo = 0;       // the first minute of FLastYear
  std::int64_t FAheadOf = 0;
  ClockChange FAhead;
  bool FAheadKnown = false;
};

// The changes in one local year from the offsets the system gives: the
// offset is sampled once a day and each change found to the second.
std::vector<ClockChange> FindClockChanges(ISystem& system, int year);

}  // namespace zarn
