// The next-run search against the scheduler itself, on the nights the local
// clock changes: what the search says is what the scheduler launches.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/calendar/local_zone.h"
#include "engine/calendar/next_run.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "native/local_offset.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/schedule_file.h"

namespace zarn {
namespace {

// Zero-padded fields give equal minutes equal texts, such as "2024-03-10 03:00", so runs can be
// compared and printed as plain strings.
std::string Text(const CalendarMinute& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

struct NightCase {
  const char* zone;
  int year, month, day;  // the day the clock changes
};

class NextRunAgreesWithTheScheduler : public ::testing::TestWithParam<NightCase> {};

TEST_P(NextRunAgreesWithTheScheduler, OnTheNightTheClockChanges) {
  const NightCase& c = GetParam();
  const ScopedTimeZone zone(c.zone);
  testing::FakeSystem system;
  system.utcOffset = HostUtcOffsetMinutes;
  // Fixed hours near the change stand beside wildcard hours and minutes, because the two kinds
  // behave differently when an hour is skipped or repeated. Each task needs its own command, as
  // launches are told apart by it.
  const std::vector<testing::TaskSpec> specs = {
      {"a0130", "a0130.bat", "30", "1"},         {"a0230", "a0230.bat", "30", "2"},
      {"a0300", "a0300.bat", "0", "3"},          {"quarter", "quarter.bat", "15,45"},
      {"hourly2", "hourly2.bat", "10", "*"},     {"minutes", "minutes.bat", "*", "2"},
      {"midnight", "midnight.bat", "5", "0"},
  };
  system.PutFile("C:\\zarntab.xml", testing::ScheduleXml(specs), 1.0);
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  manager.SetFileName("C:\\zarntab.xml");

  std::map<std::string, std::vector<std::string>> launched;
  system.launchResult = [&](const testing::Launch& launch) {
    // The wall time is cut down to its minute first, since MinuteAtOrAfter rounds up: a launch at
    // 02:30:05 would otherwise be noted as 02:31.
    launched[launch.file].push_back(
        Text(MinuteAtOrAfter(FromMilliseconds(system.WallMs() / kMsPerMinute * kMsPerMinute))));
    return 42;
  };
  // The distance is measured from the wall clock at the moment of the call, so a target set after
  // a shift is still reached at the right wall time.
  const auto runUntilWall = [&](std::int64_t wallMinute) {
    system.RunFor(wallMinute * kMsPerMinute - system.WallMs());
  };

  // The window opens at 22:00 on the evening before and closes at 06:00.
  const std::int64_t start = WallMinuteOf(c.year, c.month, c.day, 0, 0) - 2 * 60;
  const std::int64_t end = WallMinuteOf(c.year, c.month, c.day, 6, 0);
  std::vector<ClockChange> changes;
  // The year's other changes fall outside the window and are dropped; exactly one must remain,
  // because changes[0] is read below.
  for (const ClockChange& change : FindClockChanges(system, c.year)) {
    if (change.at > start && change.at < end) changes.push_back(change);
  }
  ASSERT_EQ(1u, changes.size()) << "the night holds one change";

  // At 22:00:30 the next whole minute is 22:01, which is the start + 1 handed to the search. The
  // clock is set before the manager is enabled.
  system.SetNow(FromMilliseconds(start * kMsPerMinute + 30 * kMsPerSecond));
  manager.SetEnabled(true);
  runUntilWall(changes[0].at);
  // The change is reached on the old clock and then applied: in New York the wall clock runs to
  // 02:00, then jumps to 03:00 in March or back to 01:00 in November.
  system.ShiftWallClock(changes[0].shiftMinutes * kMsPerMinute);
  runUntilWall(end);

  LocalZone local(system);
  for (size_t i = 0; i < specs.size(); ++i) {
    const std::vector<std::string>& runs = launched[specs[i].command];
    // One more than it launched: the one after is past the night.
    const std::vector<CalendarMinute> next = NextRuns(
        manager.Tasks()[i]->Slots(), CalendarOfWallMinute(start + 1), runs.size() + 1,
        local);
    std::vector<std::string> texts;
    for (const CalendarMinute& run : next) texts.push_back(Text(run));
    ASSERT_EQ(runs.size() + 1, texts.size()) << specs[i].name;
    // The extra run must lie at or after 06:00; an earlier one would be a run the scheduler missed
    // during the night.
    EXPECT_LE(end, WallMinuteOf(next.back().year, next.back().month, next.back().day,
                                next.back().hour, next.back().minute))
        << specs[i].name << " " << texts.back();
    texts.pop_back();
    EXPECT_EQ(runs, texts) << specs[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(NextRun, NextRunAgreesWithTheScheduler,
                         ::testing::Values(NightCase{"America/New_York", 2024, 3, 10},
                                           NightCase{"America/New_York", 2024, 11, 3},
                                           NightCase{"Europe/Berlin", 2024, 3, 31},
                                           NightCase{"Europe/Berlin", 2024, 10, 27},
                                           NightCase{"Australia/Sydney", 2024, 4, 7},
                                           NightCase{"Australia/Sydney", 2024, 10, 6},
                                           NightCase{"Australia/Lord_Howe", 2024, 4, 7}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "America/New_York" in March becomes "America_New_York3". The month
                           // keeps the two cases of one zone apart.
                           std::string name = std::string(info.param.zone) +
                                              std::to_string(info.param.month);
                           for (char& ch : name) {
                             if (ch == '/') ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace zarn
