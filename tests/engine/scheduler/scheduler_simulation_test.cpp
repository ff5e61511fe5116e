#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/calendar/minute_plan.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/schedule_file.h"

namespace zarn {
namespace {

using testing::FakeSystem;
using testing::LogMessages;

constexpr std::int64_t kSecond = kMsPerSecond;
constexpr std::int64_t kMinute = kMsPerMinute;
constexpr std::int64_t kHour = kMsPerHour;
constexpr std::int64_t kDay = kMsPerDay;

// Local wall-clock time on day 0 (1 May 2024) and after.
TDateTime At(int day, int hour, int minute, int second = 0) {
  return EncodeDateTime({2024, 5, 1 + day, hour, minute, second, 0});
}

std::int64_t MinuteOfMoment(TDateTime moment) { return WallMinuteOfMs(ToMilliseconds(moment)); }

std::string Text(TDateTime moment) { return FormatPortableDateTime(moment); }

struct Launched {
  std::string file;
  std::int64_t wallMs;
  std::int64_t monotonicMs;
};

// A week of running with late ticks, long launches, a clock corrected by a
// few seconds, both changes of daylight saving time and a two-hour sleep:
// every task runs when it is due, a fixed-time task never twice, and a task
// due every minute is never launched in a burst.
TEST(SchedulerSimulation, AWeekOfDisturbancesLosesNothingAndRepeatsNothing) {
  FakeSystem system;
  const std::vector<testing::TaskSpec> tasks = {
      {"every", "every.bat"},
      {"quarter", "quarter.bat", "0,15,30,45"},
      {"at1000", "at1000.bat", "0", "10"},
      {"at0230", "at0230.bat", "30", "2"},  // in the hour daylight saving time skips
      {"at0130", "at0130.bat", "30", "1"},  // in the hour it repeats
      {"at1400", "at1400.bat", "0", "14"},  // while the system sleeps
  };
  system.PutFile("C:\\zarntab.xml", testing::ScheduleXml(tasks), At(-1, 0, 0));
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  manager.SetFileName("C:\\zarntab.xml");

  std::mt19937 random(20241215);
  std::uniform_int_distribution<std::int64_t> lateness(0, 900);
  system.timerLateness = [&] { return lateness(random); };

  // Long launches of "every" at 10:00 on days 1 to 3.
  const std::map<std::int64_t, std::int64_t> stalls = {
      {MinuteOfMoment(At(1, 10, 0)), 20 * kSecond},
      {MinuteOfMoment(At(2, 10, 0)), 70 * kSecond},
      {MinuteOfMoment(At(3, 10, 0)), 4 * kMinute}};
  std::vector<Launched> runs;
  system.launchResult = [&](const testing::Launch& launch) {
    runs.push_back({launch.file, system.WallMs(), system.MonotonicMs()});
    const auto stall = stalls.find(MinuteOfMoment(system.Now()));
    if (launch.file == "every.bat" && stall != stalls.end()) system.Sleep(stall->second);
    return 42;
  };
  std::int64_t firesAtSteadyStart = -1, firesAtSteadyEnd = -1;
  system.onOwnerMessage = [&](std::uint32_t message) {
    if (message != WM_TASKS_UPDATED || !manager.LastCheckedMinute()) return;
    const std::int64_t minute = MinuteOfMoment(manager.LastCheckMoment());
    if (minute == MinuteOfMoment(At(1, 14, 0))) firesAtSteadyStart = system.timerFires;
    if (minute == MinuteOfMoment(At(1, 15, 0))) firesAtSteadyEnd = system.timerFires;
  };
  const auto runUntilWall = [&](TDateTime wall) {
    system.RunFor(ToMilliseconds(wall) - system.WallMs());
  };

  system.SetNow(At(0, 0, 0, 30));
  manager.SetEnabled(true);
  runUntilWall(At(4, 10, 0, 30));
  system.ShiftWallClock(-3 * kSecond);  // a clock corrected by a few seconds
  runUntilWall(At(5, 2, 0));
  system.ShiftWallClock(kHour);  // daylight saving time begins
  runUntilWall(At(6, 2, 0));
  system.ShiftWallClock(-kHour);  // and ends
  runUntilWall(At(6, 13, 20));
  system.Sleep(2 * kHour);  // the system sleeps
  runUntilWall(At(7, 0, 0, 30));

  // Each fixed-time task ran once a day, on each of the seven days.
  for (const char* file : {"at1000.bat", "at0230.bat", "at0130.bat", "at1400.bat"}) {
    std::set<std::string> days;
    int count = 0;
    for (const Launched& run : runs) {
      if (run.file != file) continue;
      ++count;
      days.insert(FormatIsoDate(FromMilliseconds(run.wallMs)));
    }
    EXPECT_EQ(7, count) << file;
    EXPECT_EQ(7u, days.size()) << file;
  }

  // "every" ran once for each minute the clock showed, the repeated hour
  // included, and once for each stretch checked as one: 61 minutes of the
  // skipped hour and 120 of the sleep.
  std::map<std::int64_t, int> everyPerLaunchMoment;
  int every = 0;
  for (const Launched& run : runs) {
    if (run.file != "every.bat") continue;
    ++every;
    ++everyPerLaunchMoment[run.monotonicMs / kSecond];
  }
  EXPECT_EQ(7 * 24 * 60 + 60 - 60 - 119, every);
  int burst = 0;
  for (const auto& [second, count] : everyPerLaunchMoment) burst = std::max(burst, count);
  // A catch-up checks the missed minutes and the current one.
  EXPECT_GE(kMaxCatchUpMinutes + 1, burst);

  // In the repeated hour a task that follows the clock runs as it says.
  int quarterInTheRepeatedHour = 0;
  for (const Launched& run : runs) {
    const TDateTime wall = FromMilliseconds(run.wallMs);
    if (run.file == "quarter.bat" && wall >= At(6, 1, 0) && wall < At(6, 2, 0)) {
      ++quarterInTheRepeatedHour;
    }
  }
  EXPECT_EQ(8, quarterInTheRepeatedHour);

  std::vector<std::string> infoLines;
  for (const auto& [path, content] : system.files) {
    if (path.rfind("C:\\zarn\\log\\", 0) != 0) continue;
    for (const std::string& line : LogMessages(content)) {
      if (line.find('\t') == std::string::npos && line.find("parse") == std::string::npos &&
          line.find("loaded.") == std::string::npos &&
          line.find("zarntab element") == std::string::npos) {
        infoLines.push_back(line);
      }
    }
  }
  ASSERT_EQ(3u, infoLines.size());
  EXPECT_EQ("minutes " + Text(At(5, 2, 0)) + " to " + Text(At(5, 3, 0)) +
                " checked as one: the clock moved forward or the system slept; each task due in "
                "them runs once.",
            infoLines[0]);
  EXPECT_EQ(0u, infoLines[1].find("clock set back to " + Text(At(6, 1, 0, 2)).substr(0, 16)));
  EXPECT_NE(std::string::npos,
            infoLines[1].find(": until " + Text(At(6, 2, 0)) +
                              " only tasks whose minute or hour begins with \"*\" run."));
  EXPECT_EQ("minutes " + Text(At(6, 13, 20)) + " to " + Text(At(6, 15, 19)) +
                " checked as one: the clock moved forward or the system slept; each task due in "
                "them runs once.",
            infoLines[2]);

  // Steady running costs one tick a minute.
  EXPECT_EQ(60, firesAtSteadyEnd - firesAtSteadyStart);
}

// Set back by more than three hours, the clock starts afresh: the repeated
// minutes run every task again, and one line says so.
TEST(SchedulerSimulation, ClockSetBackFurtherThanThreeHoursStartsAfresh) {
  FakeSystem system;
  const std::vector<testing::TaskSpec> tasks = {{"at0930", "at0930.bat", "30", "9"},
                                                {"every", "every.bat"}};
  system.PutFile("C:\\zarntab.xml", testing::ScheduleXml(tasks), At(-1, 0, 0));
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  manager.SetFileName("C:\\zarntab.xml");
  system.SetNow(At(0, 9, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(kHour);  // to 10:00
  system.ShiftWallClock(-4 * kHour);
  system.RunFor(6 * kHour);

  int fixed = 0;
  for (const auto& launch : system.launches) fixed += launch.file == "at0930.bat";
  EXPECT_EQ(2, fixed);
  const auto log = LogMessages(system.files["C:\\zarn\\log\\2024-05-01.log"]);
  int setBackLines = 0;
  for (const auto& line : log) {
    if (line.find("checking goes on from this minute.") != std::string::npos) ++setBackLines;
  }
  EXPECT_EQ(1, setBackLines);
}

}  // namespace
}  // namespace zarn
