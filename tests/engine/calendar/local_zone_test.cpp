/*
 * Checks how clock changes are found from a system's UTC offsets and how LocalZone answers the
 * next one. Each test feeds a fake system, either with the host's offsets under a time zone set
 * for the test or with its default UTC. Changes are compared as text in the table of zones and as
 * whole values in the LocalZone tests.
 */
#include "engine/calendar/local_zone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/date_time.h"
#include "native/local_offset.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

// "2024-03-10 02:00 +60": the local minute before the change and the shift.
std::string Text(const ClockChange& change) {
  // A change counts in minutes, while the decoder takes a time made from milliseconds.
  const DateTimeParts p = DecodeDateTime(FromMilliseconds(change.at * kMsPerMinute));
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d %+d", p.year, p.month, p.day,
                p.hour, p.minute, change.shiftMinutes);
  return text;
}

ClockChange Change(std::int64_t at, std::int32_t shift) {
  // The calendar fields are derived from the same minute, so comparing whole values also checks
  // that the two agree.
  return {at, shift, CalendarOfWallMinute(at)};
}

struct ZoneCase {
  const char* zone;
  int year;
  std::vector<std::string> changes;
};

class LocalZoneFinds : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(LocalZoneFinds, EachChangeOfTheYearToTheMinute) {
  // Must be in force before the search below, which reads the host's offsets through the fake
  // system.
  const ScopedTimeZone zone(GetParam().zone);
  testing::FakeSystem system;
  system.utcOffset = HostUtcOffsetMinutes;
  std::vector<std::string> found;
  for (const ClockChange& change : FindClockChanges(system, GetParam().year)) {
    found.push_back(Text(change));
  }
  EXPECT_EQ(GetParam().changes, found);
}

// The times are those of the clock before it moves: Berlin's autumn change at 03:00 with -60 puts
// it back to 02:00. Southern zones have their backward change first in the year, and Lord Howe
// moves by only 30 minutes.
INSTANTIATE_TEST_SUITE_P(
    LocalZone, LocalZoneFinds,
    ::testing::Values(
        ZoneCase{"America/New_York", 2024, {"2024-03-10 02:00 +60", "2024-11-03 02:00 -60"}},
        ZoneCase{"Europe/Berlin", 2024, {"2024-03-31 02:00 +60", "2024-10-27 03:00 -60"}},
        ZoneCase{"Australia/Sydney", 2024, {"2024-04-07 03:00 -60", "2024-10-06 02:00 +60"}},
        ZoneCase{"Australia/Lord_Howe", 2024, {"2024-04-07 02:00 -30", "2024-10-06 02:00 +30"}},
        // Chile's clocks change at midnight local time.
        ZoneCase{"America/Santiago", 2024, {"2024-04-07 00:00 -60", "2024-09-08 00:00 +60"}},
        ZoneCase{"Asia/Tokyo", 2024, {}},
        ZoneCase{"UTC", 2024, {}}),
    [](const auto& info) {
      // GoogleTest allows no slash in a test name, so America/New_York becomes
      // America_New_York2024.
      std::string name = std::string(info.param.zone) + std::to_string(info.param.year);
      for (char& c : name) {
        if (c == '/') c = '_';
      }
      return name;
    });

TEST(LocalZone, AsksTheSystemOncePerYearAndAnswersTheNextChange) {
  const ScopedTimeZone zone("America/New_York");
  testing::FakeSystem system;
  int asked = 0;
  system.utcOffset = [&asked](std::int64_t utcSeconds) {
    ++asked;
    return HostUtcOffsetMinutes(utcSeconds);
  };
  LocalZone local(system);
  const std::int64_t spring = WallMinuteOf(2024, 3, 10, 2, 0);
  const std::int64_t autumn = WallMinuteOf(2024, 11, 3, 2, 0);
  EXPECT_EQ(Change(spring, 60), local.NextChangeAfter(WallMinuteOf(2024, 1, 1, 0, 0)));
  // The search is strictly after the given minute: asked at the spring change itself, it answers
  // the autumn one.
  EXPECT_EQ(Change(autumn, -60), local.NextChangeAfter(spring));
  EXPECT_EQ((CalendarMinute{2024, 11, 3, 2, 0}), local.NextChangeAfter(spring).calendar);
  const int askedForOneYear = asked;
  EXPECT_EQ(Change(autumn, -60), local.NextChangeAfter(autumn - 1));
  // Going back to an earlier minute of the same year must work too, without asking the system
  // again.
  EXPECT_EQ(Change(spring, 60), local.NextChangeAfter(spring - 1));
  EXPECT_EQ(askedForOneYear, asked);
  // Nothing is left in 2024 after the autumn change, so the answer comes from 2025.
  EXPECT_EQ(Change(WallMinuteOf(2025, 3, 9, 2, 0), 60), local.NextChangeAfter(autumn));
}

TEST(LocalZone, WithoutChangesAnswersANoChangeTwoYearsOn) {
  testing::FakeSystem system;  // UTC all year
  LocalZone local(system);
  // Neither 2024 nor 2025 has a change, so the answer is the first minute of 2026 with a shift of
  // 0.
  EXPECT_EQ(Change(WallMinuteOf(2026, 1, 1, 0, 0), 0),
            local.NextChangeAfter(WallMinuteOf(2024, 6, 1, 12, 0)));
}

}  // namespace
}  // namespace zarn
