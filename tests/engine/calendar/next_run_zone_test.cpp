// The next runs on days the local clock changes, in real zones of the C
// library's zone database.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/calendar/next_run.h"
#include "engine/scheduler/cron_task.h"
#include "native/local_offset.h"
#include "tests/fakes/task_fixture.h"

namespace zarn {
namespace {

using testing::Fields;
using testing::TaskFixture;

// A repeated minute shows up twice with the same text, since the text holds no UTC offset; the
// order of the list alone tells the two passes apart.
std::vector<std::string> Texts(const std::vector<CalendarMinute>& runs) {
  std::vector<std::string> texts;
  for (const CalendarMinute& t : runs) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    texts.push_back(text);
  }
  return texts;
}

struct ZoneRunCase {
  const char* title;
  // A name from the zone database, which must be installed on the host for the case to mean
  // anything.
  const char* zone;
  Fields fields;
  // Read on the zone's wall clock. It may name a minute that the clock skips, or one that it shows
  // twice.
  CalendarMinute from;
  // Wall clock times in the order they pass, so they can step backwards: 01:59 is followed by
  // 01:00 when the hour repeats.
  std::vector<std::string> expected;
};

class NextRunOnTheLocalClock : public TaskFixture, public ::testing::TestWithParam<ZoneRunCase> {};

TEST_P(NextRunOnTheLocalClock, RunsAsTheSchedulerRunsThem) {
  const ZoneRunCase& c = GetParam();
  // The zone has to be in force before the offsets are asked for and until the search is done.
  // Being declared first, it is also the last to be undone.
  const ScopedTimeZone zone(c.zone);
  testing::FakeSystem system;
  // The fake system takes its offsets from the host's real zone rules, so the clock changes that
  // LocalZone sees are those of the zone set above.
  system.utcOffset = HostUtcOffsetMinutes;
  LocalZone local(system);
  const TCronTask& task = MakeTask(c.fields);
  EXPECT_EQ(c.expected,
            Texts(NextRuns(task.Slots(), c.from, c.expected.size(), local)));
}

// A due minute that the clock skips moves to the first minute after the gap, and several of them
// merge into one run: with minutes "0,30" the skipped 02:00 and 02:30 join the regular 03:00. When
// an hour repeats, a fixed time runs once, in the first pass, while a wildcard minute or hour runs
// in both. A start inside the repeated hour means the first pass, so from 01:58 the list goes
// 01:58, 01:59, 01:00, 01:01. On Lord Howe only 02:00 to 02:30 is skipped, so 02:10 moves to 02:30
// and 02:40 stays.
INSTANTIATE_TEST_SUITE_P(
    NextRun, NextRunOnTheLocalClock,
    ::testing::Values(
        // New York: 2:00 becomes 3:00 on 10 March 2024, 2:00 becomes 1:00 on 3 November.
        ZoneRunCase{"AFixedRunInTheSkippedHourIsAtThree",
                    "America/New_York",
                    {"30", "2"},
                    {2024, 3, 10, 0, 0},
                    {"2024-03-10 03:00", "2024-03-11 02:30"}},
        ZoneRunCase{"EveryRunOfTheSkippedHourIsOneRunAtThree",
                    "America/New_York",
                    {"0,30"},
                    {2024, 3, 10, 1, 0},
                    {"2024-03-10 01:00", "2024-03-10 01:30", "2024-03-10 03:00",
                     "2024-03-10 03:30"}},
        ZoneRunCase{"AStartInsideTheSkippedHourKeepsItsEarlierDueMinutes",
                    "America/New_York",
                    {"15"},
                    {2024, 3, 10, 2, 40},
                    {"2024-03-10 03:00", "2024-03-10 03:15"}},
        ZoneRunCase{"AFixedRunInTheRepeatedHourRunsOnce",
                    "America/New_York",
                    {"30", "1"},
                    {2024, 11, 3, 0, 0},
                    {"2024-11-03 01:30", "2024-11-04 01:30"}},
        ZoneRunCase{"AWildcardHourRunsInBothPasses",
                    "America/New_York",
                    {"30", "*"},
                    {2024, 11, 3, 0, 40},
                    {"2024-11-03 01:30", "2024-11-03 01:30", "2024-11-03 02:30"}},
        ZoneRunCase{"AWildcardMinuteRunsEachMinuteAgain",
                    "America/New_York",
                    {"*", "1"},
                    {2024, 11, 3, 1, 58},
                    {"2024-11-03 01:58", "2024-11-03 01:59", "2024-11-03 01:00",
                     "2024-11-03 01:01"}},
        ZoneRunCase{"AnHourBeginningWithAStarFollowsTheClock",
                    "America/New_York",
                    {"0", "*/1,1,3"},  // "*/1" sets nothing, yet the hour begins with "*"
                    {2024, 11, 3, 0, 0},
                    {"2024-11-03 01:00", "2024-11-03 01:00", "2024-11-03 03:00"}},
        // Berlin: 2:00 becomes 3:00 on 31 March 2024, 3:00 becomes 2:00 on 27 October.
        ZoneRunCase{"BerlinSkipsTwoToThreeInSpring",
                    "Europe/Berlin",
                    {"30", "2"},
                    {2024, 3, 30, 12, 0},
                    {"2024-03-31 03:00", "2024-04-01 02:30"}},
        ZoneRunCase{"BerlinRepeatsTwoToThreeInAutumn",
                    "Europe/Berlin",
                    {"0,30", "*"},
                    {2024, 10, 27, 2, 0},
                    {"2024-10-27 02:00", "2024-10-27 02:30", "2024-10-27 02:00",
                     "2024-10-27 02:30", "2024-10-27 03:00"}},
        ZoneRunCase{"BerlinRunsAFixedTaskOnceInAutumn",
                    "Europe/Berlin",
                    {"30", "2"},
                    {2024, 10, 27, 0, 0},
                    {"2024-10-27 02:30", "2024-10-28 02:30"}},
        // Sydney: 3:00 becomes 2:00 on 7 April 2024, 2:00 becomes 3:00 on 6 October.
        ZoneRunCase{"SydneyRepeatsTwoToThreeInApril",
                    "Australia/Sydney",
                    {"45", "*"},
                    {2024, 4, 7, 2, 30},
                    {"2024-04-07 02:45", "2024-04-07 02:45", "2024-04-07 03:45"}},
        ZoneRunCase{"SydneySkipsTwoToThreeInOctober",
                    "Australia/Sydney",
                    {"30", "2"},
                    {2024, 10, 5, 12, 0},
                    {"2024-10-06 03:00", "2024-10-07 02:30"}},
        // Lord Howe moves by half an hour; Chile at midnight.
        ZoneRunCase{"HalfAnHourSkipped",
                    "Australia/Lord_Howe",
                    {"10,40", "2"},
                    {2024, 10, 6, 0, 0},
                    {"2024-10-06 02:30", "2024-10-06 02:40", "2024-10-07 02:10"}},
        ZoneRunCase{"MidnightSkippedRunsAtOne",
                    "America/Santiago",
                    {"0", "0"},
                    {2024, 9, 7, 12, 0},
                    {"2024-09-08 01:00", "2024-09-09 00:00"}},
        // Tokyo keeps its clock: the days others change are plain days.
        ZoneRunCase{"NoChangeInTokyo",
                    "Asia/Tokyo",
                    {"30", "2"},
                    {2024, 3, 10, 0, 0},
                    {"2024-03-10 02:30", "2024-03-11 02:30"}},
        ZoneRunCase{"NoRepeatInTokyo",
                    "Asia/Tokyo",
                    {"30", "*"},
                    {2024, 11, 3, 0, 40},
                    {"2024-11-03 01:30", "2024-11-03 02:30"}}),
    [](const auto& info) { return std::string(info.param.title); });

class NextRunOnTheLocalClockAgrees : public TaskFixture, public ::testing::Test {};

// Away from the days the clock changes, the local clock changes nothing.
TEST_F(NextRunOnTheLocalClockAgrees, WithTheWallClockSearchOnOtherDays) {
  std::mt19937 random(20241103);
  // The generator is captured by reference, so each call carries on its sequence and the fields
  // get different lists.
  const auto list = [&random](int low, int high) {
    std::string text;
    for (int i = 0; i < 3; ++i) {
      if (!text.empty()) text += ',';
      text += std::to_string(std::uniform_int_distribution<int>(low, high)(random));
    }
    return text;
  };
  // Two zones that change their clocks, in opposite halves of the year, and one that doesn't.
  for (const char* zoneName : {"America/New_York", "Australia/Sydney", "Asia/Tokyo"}) {
    // Set anew for each zone, before the system and LocalZone that depend on it are built, and
    // undone at the end of the round.
    const ScopedTimeZone zone(zoneName);
    testing::FakeSystem system;
    system.utcOffset = HostUtcOffsetMinutes;
    LocalZone local(system);
    for (int i = 0; i < 200; ++i) {
      // Hours 4 to 23: no zone here changes its clock then.
      const Fields fields{list(0, 59), list(4, 23), i % 2 ? "*" : list(1, 31), "*",
                          i % 3 ? "*" : list(0, 6)};
      // The slots are taken once, so both searches below work from exactly the same schedule.
      const ScheduleSlots slots = MakeTask(fields).Slots();
      // Days stop at 28, so the date exists in every month. The start hour covers the whole day,
      // including the hours before 4 that the schedule itself avoids.
      const CalendarMinute from{2024, 1 + i % 12, 1 + i % 28, i % 24, 0};
      // Without a zone the search counts plain calendar minutes. A search may well pass over a day
      // with a clock change, but its due hours lie outside the skipped or repeated one, so both
      // lists must be the same.
      EXPECT_EQ(Texts(NextRuns(slots, from, 5)), Texts(NextRuns(slots, from, 5, local)))
          << zoneName << " " << fields.minute << " " << fields.hour;
    }
  }
}

}  // namespace
}  // namespace zarn
