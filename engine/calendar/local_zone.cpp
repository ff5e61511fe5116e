/*
 * Turns the system's UTC offsets into an ordered list of local clock changes and answers searches
 * from it. A search first has Cover read the years it lacks, then finds its place by binary
 * search. Cover may insert into the list, so an iterator into it holds just until the next call
 * that can reach Cover. UtcSecondsOf bypasses the list and asks the system for offsets directly.
 */
#include "engine/calendar/local_zone.h"

#include <algorithm>
#include <optional>

#include "engine/system.h"

namespace zarn {

std::vector<ClockChange> FindClockChanges(ISystem& system, int year) {
  std::vector<ClockChange> changes;
  // Two days either side cover every offset a zone can have.
  const std::int64_t first =
      (WallMinuteOf(year, 1, 1, 0, 0) - kUnixEpochMinute) * 60 - 2 * kSecondsPerDay;
  const std::int64_t last =
      (WallMinuteOf(year + 1, 1, 1, 0, 0) - kUnixEpochMinute) * 60 + 2 * kSecondsPerDay;
  std::int32_t before = system.UtcOffsetMinutes(first);
  for (std::int64_t t = first + kSecondsPerDay; t <= last; t += kSecondsPerDay) {
    const std::int32_t offset = system.UtcOffsetMinutes(t);
    if (offset == before) continue;
    // The first second of the new offset.
    std::int64_t low = t - kSecondsPerDay;
    std::int64_t high = t;
    // low keeps the old offset and high a different one, so they close in on the change.
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      (system.UtcOffsetMinutes(middle) == before ? low : high) = middle;
    }
    // Read with the old offset: going from UTC+1 to UTC+2 at 01:00 UTC gives 02:00 and a shift of
    // 60.
    const std::int64_t at = WallMinuteOfUtc(high, before);
    const ClockChange change{at, system.UtcOffsetMinutes(high) - before, CalendarOfWallMinute(at)};
    // The extra days reach into the neighbouring years, whose changes belong to their own lists.
    if (change.shiftMinutes != 0 && YearOfWallMinute(change.at) == year) changes.push_back(change);
    before = offset;
  }
  return changes;
}

void LocalZone::Cover(int year) {
  // Nothing is kept yet: an empty range before `year` makes a first Cover(2024) read 2024 and
  // 2025.
  if (FLastYear < FFirstYear) {
    FFirstYear = year;
    FLastYear = year - 1;
  }
  std::vector<ClockChange> before;
  for (int y = std::min(year, FFirstYear); y < FFirstYear; ++y) {
    const std::vector<ClockChange> changes = FindClockChanges(FSystem, y);
    before.insert(before.end(), changes.begin(), changes.end());
  }
  FChanges.insert(FChanges.begin(), before.begin(), before.end());
  FFirstYear = std::min(year, FFirstYear);
  for (int y = FLastYear + 1; y <= year + 1; ++y) {
    const std::vector<ClockChange> changes = FindClockChanges(FSystem, y);
    FChanges.insert(FChanges.end(), changes.begin(), changes.end());
    FLastYear = y;
  }
  FCoveredFrom = WallMinuteOf(FFirstYear, 1, 1, 0, 0);
  FCoveredTo = WallMinuteOf(FLastYear + 1, 1, 1, 0, 0);
  FFastTo = WallMinuteOf(FLastYear, 1, 1, 0, 0);
}

std::vector<ClockChange>::const_iterator LocalZone::FirstAfter(std::int64_t wall) {
  // A minute in the last kept year also calls Cover, so the whole next year is there to search.
  if (wall < FCoveredFrom || wall >= FFastTo) Cover(YearOfWallMinute(wall));
  return std::upper_bound(
      FChanges.begin(), FChanges.end(), wall,
      [](std::int64_t minute, const ClockChange& change) { return minute < change.at; });
}

ClockChange LocalZone::NextChangeAfter(std::int64_t wall) {
  const auto next = FirstAfter(wall);
  return next != FChanges.end() ? *next
                                : ClockChange{FCoveredTo, 0, CalendarOfWallMinute(FCoveredTo)};
}

LocalZone::Around LocalZone::ChangesAround(std::int64_t wall) {
  // Must come before FirstAfter, since inserting earlier years would invalidate its iterator.
  if (wall - kMinutesPerDay * 366 < FCoveredFrom) Cover(YearOfWallMinute(wall) - 1);
  const auto next = FirstAfter(wall);
  return {next != FChanges.begin()
              ? *(next - 1)
              : ClockChange{FCoveredFrom, 0, CalendarOfWallMinute(FCoveredFrom)},
          next != FChanges.end() ? *next
                                 : ClockChange{FCoveredTo, 0, CalendarOfWallMinute(FCoveredTo)}};
}

ClockChange LocalZone::ChangeAheadOf(std::int64_t wall) {
  if (FAheadKnown && FAheadOf == wall) return FAhead;
  ClockChange change = NextChangeAfter(wall - kMinutesPerDay);
  // The search starts a day back because a jump that began before `wall` may still skip it. With a
  // jump from 02:00 to 03:00, 02:30 and 03:00 keep it, while 03:01 moves on.
  while (change.shiftMinutes > 0 ? change.at + change.shiftMinutes < wall : change.at <= wall) {
    change = NextChangeAfter(change.at);
  }
  FAheadKnown = true;
  FAheadOf = wall;
  FAhead = change;
  return change;
}

std::int64_t LocalZone::UtcSecondsOf(std::int64_t wall, std::int64_t notBefore) {
  const std::int64_t local = UtcSecondsOfWall(wall, 0);
  // A day either side holds the offsets in force around the minute; each
  // that shows it there is a pass of it.
  std::optional<std::int64_t> first;
  for (const std::int64_t probe : {local - kSecondsPerDay, local + kSecondsPerDay}) {
    const std::int64_t utc = UtcSecondsOfWall(wall, FSystem.UtcOffsetMinutes(probe));
    if (WallMinuteOfUtc(utc, FSystem.UtcOffsetMinutes(utc)) != wall) continue;
    // Prefers the earliest pass from notBefore on; if both lie before it, the later one wins.
    const bool better = !first || (*first < notBefore ? utc > *first : utc >= notBefore && utc < *first);
    if (better) first = utc;
  }
  // A minute the clock skips has no moment of its own: the jump's end.
  return first.value_or(UtcSecondsOfWall(wall, FSystem.UtcOffsetMinutes(local - kSecondsPerDay)));
}

}  // namespace zarn
