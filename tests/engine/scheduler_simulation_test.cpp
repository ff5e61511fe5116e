#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/minute_plan.h"
#include "engine/zarn_manage.h"
#include "fakes/fake_system.h"
#include "fakes/schedule_file.h"

namespace zarn {
namespace {

using testing::FakeSystem;
using testing::LogMessages;

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

std::int64_t MinuteOfMoment(TDateTime moment) {
  return MinuteOf(ToMilliseconds(moment));
}

std::int64_t MinuteAt(int day, int hour, int minute) {
  return MinuteOfMoment(EncodeDateTime({2024, 5, 1 + day, hour, minute, 0, 0}));
}

std::string MinuteText(std::int64_t minute) {
  return FormatPortableDateTime(FromMilliseconds(minute * kMinute));
}

// A week of running with late ticks, long launches and clock changes: every
// minute is checked once and in order, except where an info line says why.
TEST(SchedulerSimulation, AWeekOfDisturbancesChecksEveryMinuteOnce) {
  FakeSystem system;
  system.PutFile("C:\\zarntab.xml", testing::ScheduleXml({{"every", "every.bat"}}),
                 EncodeDateTime({2024, 4, 30, 0, 0, 0, 0}));
  TZarnManage manager(system);
  manager.SetFileName("C:\\zarntab.xml");

  std::mt19937 random(20241215);
  std::uniform_int_distribution<std::int64_t> lateness(0, 900);
  system.timerLateness = [&] { return lateness(random); };

  // Long launches on days 1 to 3 at 10:00.
  const std::map<std::int64_t, std::int64_t> stalls = {{MinuteAt(1, 10, 0), 20 * kSecond},
                                                       {MinuteAt(2, 10, 0), 70 * kSecond},
                                                       {MinuteAt(3, 10, 0), 4 * kMinute}};
  system.launchResult = [&](const testing::Launch&) {
    auto stall = stalls.find(MinuteOfMoment(manager.LastCheckMoment()));
    if (stall != stalls.end() && MinuteOfMoment(system.Now()) == stall->first) {
      system.Sleep(stall->second);
    }
    return 42;
  };

  // Clock changes right after the checks of 10:00 on days 4 to 6.
  std::map<std::int64_t, std::int64_t> clockChanges = {{MinuteAt(4, 10, 0), -3 * kSecond},
                                                       {MinuteAt(5, 10, 0), -kHour},
                                                       {MinuteAt(6, 10, 0), 2 * kHour}};
  std::vector<std::int64_t> checked;
  std::int64_t firesAtSteadyStart = -1, firesAtSteadyEnd = -1;
  system.onOwnerMessage = [&](std::uint32_t message) {
    if (message != WM_TASKS_UPDATED || !manager.LastCheckedMinute()) return;
    const std::int64_t minute = MinuteOfMoment(manager.LastCheckMoment());
    checked.push_back(minute);
    if (minute == MinuteAt(1, 14, 0)) firesAtSteadyStart = system.timerFires;
    if (minute == MinuteAt(1, 15, 0)) firesAtSteadyEnd = system.timerFires;
    auto change = clockChanges.find(minute);
    if (change != clockChanges.end()) {
      system.ShiftWallClock(change->second);
      clockChanges.erase(change);
    }
  };

  system.SetNow(EncodeDateTime({2024, 5, 1, 0, 0, 30, 0}));
  manager.SetEnabled(true);
  system.RunFor(7 * kDay);

  std::vector<std::string> log;
  for (const auto& [path, content] : system.files) {
    if (path.rfind("C:\\zarn\\log\\", 0) == 0) {
      for (auto& line : LogMessages(content)) log.push_back(line);
    }
  }
  std::vector<std::string> infoLines;
  for (const auto& line : log) {
    if (line.rfind("every\t", 0) != 0 && line.find("parse") == std::string::npos &&
        line.find("loaded.") == std::string::npos && line.find("zarntab element") == std::string::npos) {
      infoLines.push_back(line);
    }
  }

  ASSERT_GT(checked.size(), 7u * 24 * 60 - 200);
  EXPECT_EQ(checked.size(), system.launches.size());
  std::vector<size_t> jumps;
  for (size_t i = 1; i < checked.size(); ++i) {
    if (checked[i] != checked[i - 1] + 1) jumps.push_back(i);
  }
  ASSERT_EQ(2u, jumps.size());

  // The hour set back: checking goes on from the new current minute.
  const size_t back = jumps[0];
  EXPECT_EQ(MinuteAt(5, 10, 0), checked[back - 1]);
  EXPECT_EQ(MinuteAt(5, 9, 1), checked[back]);
  // Two hours forward just after the check of 10:00: the skipped minutes are
  // exactly the ones declared, and the minute the clock landed in is checked.
  const size_t forward = jumps[1];
  EXPECT_EQ(MinuteAt(6, 10, 0), checked[forward - 1]);
  EXPECT_EQ(MinuteAt(6, 12, 0), checked[forward]);

  ASSERT_EQ(2u, infoLines.size());
  EXPECT_EQ(0u, infoLines[0].find("clock set back to " +
                                  MinuteText(MinuteAt(5, 9, 1)).substr(0, 15)));
  EXPECT_EQ("minutes " + MinuteText(MinuteAt(6, 10, 1)) + " to " + MinuteText(MinuteAt(6, 11, 59)) +
                " not checked: the clock moved forward or the system slept.",
            infoLines[1]);

  // Steady running costs one tick a minute.
  EXPECT_EQ(60, firesAtSteadyEnd - firesAtSteadyStart);
}

}  // namespace
}  // namespace zarn
