/*
 * Checks which UTC moment the scheduler hands to the system's wake timer, run against a fake
 * system whose zone changes between summer and winter time. Each fixture test loads a schedule in
 * which some tasks ask to wake the PC, starts the manager, lets fake time pass and compares the
 * timer with a moment worked out by hand. Schedules give wall times and the timer takes UTC
 * seconds, so the expected values carry the zone's offset. The last test asks the zone conversion
 * directly, without a manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/calendar/local_zone.h"
#include "engine/date_time.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/wake_time.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/schedule_file.h"

namespace zarn {
namespace {

using testing::FakeSystem;
using testing::ScheduleXml;
using testing::TaskSpec;

constexpr const char* kSchedule = "C:\\sched\\zarntab.xml";
// In seconds, as the wake timer counts; RunFor takes milliseconds, hence the factors of 1000 in
// its calls.
constexpr std::int64_t kHour = 3600;

std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute) {
  return (DayNumberOf(year, month, day) - kUnixEpochDay) * 24 * kHour + hour * kHour + minute * 60;
}

// Central Europe in 2024: +1 h, +2 h from 31 March 01:00 UTC to 27 October
// 01:00 UTC.
std::int32_t BerlinOffset(std::int64_t utc) {
  // Minutes to add to UTC. The start is inclusive and the end exclusive, so 31 March 01:00 UTC
  // already shows 03:00.
  return utc >= UtcSeconds(2024, 3, 31, 1, 0) && utc < UtcSeconds(2024, 10, 27, 1, 0) ? 120 : 60;
}

// A schedule whose tasks named in `waking` carry <wake>1</wake>.
std::string WithWake(const std::vector<TaskSpec>& tasks, const std::vector<std::string>& waking) {
  std::string xml = ScheduleXml(tasks);
  // Each name must be one of `tasks`, because the result of find is used unchecked. The value is
  // padded with spaces, so the tests also need the reader to accept them.
  for (const std::string& name : waking) {
    const std::string start = "<task name='" + name + "'>";
    xml.insert(xml.find(start) + start.size(), "<wake> 1 </wake>");
  }
  return xml;
}

class WakeTimerTest : public ::testing::Test {
 protected:
  WakeTimerTest() { system.utcOffset = BerlinOffset; }

  void Load(const std::string& xml) {
    // The file time is the same on each call, so a second Load relies on SetFileName to read the
    // new content, not on a newer date.
    system.PutFile(kSchedule, xml, EncodeDateTime({2024, 3, 1}));
    manager.SetFileName(kSchedule);
  }
  std::vector<std::string> Log() {
    std::vector<std::string> lines;
    for (const auto& [path, content] : system.files) {
      if (path.ends_with(".log")) {
        for (const std::string& line : testing::LogMessages(content)) lines.push_back(line);
      }
    }
    return lines;
  }
  size_t LinesStarting(const std::string& start) {
    const std::vector<std::string> log = Log();
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(start); }));
  }

  // Declared before the manager, which is built on it and so is destroyed first.
  FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
};

TEST_F(WakeTimerTest, AimsAtTheNextWakingRunAcrossEachClockChangeAndAfterAReload) {
  system.SetNow(EncodeDateTime({2024, 3, 30, 12, 0, 30}));
  // "often" is due every minute but does not ask to wake; if it counted, the timer would aim at
  // 12:01.
  Load(WithWake({{"backup", "backup.bat", "0", "3"}, {"often", "often.bat"}}, {"backup"}));
  EXPECT_FALSE(system.wakeTimer) << "set before the scheduler runs";
  manager.SetEnabled(true);
  // 03:00 on the night the clock goes forward is 01:00 UTC, not 02:00.
  EXPECT_EQ(UtcSeconds(2024, 3, 31, 1, 0), system.wakeTimer);

  // 02:30 never shows that night: the task runs at the jump's end, 03:00.
  Load(WithWake({{"backup", "backup.bat", "30", "2"}}, {"backup"}));
  EXPECT_EQ(UtcSeconds(2024, 3, 31, 1, 0), system.wakeTimer);

  // The night the clock goes back shows 02:30 twice: the first pass wakes.
  system.SetNow(EncodeDateTime({2024, 10, 26, 22, 0, 30}));
  // Moving the clock does not aim the timer by itself; the checks in these two minutes do. 02:30
  // at +2 h is 00:30 UTC, its second pass at +1 h 01:30 UTC.
  system.RunFor(2 * 60 * 1000);
  EXPECT_EQ(UtcSeconds(2024, 10, 27, 0, 30), system.wakeTimer);

  manager.SetEnabled(false);
  EXPECT_FALSE(system.wakeTimer) << "not cancelled at the stop";
}

TEST_F(WakeTimerTest, FollowsEachCheckAndOnlyTasksThatAskForIt) {
  system.SetNow(EncodeDateTime({2024, 5, 1, 9, 0, 30}));
  Load(WithWake({{"quarter", "q.bat", "0,15,30,45"}, {"minute", "m.bat"}}, {"quarter"}));
  manager.SetLogLevel(llDebug);
  manager.SetEnabled(true);
  EXPECT_EQ(UtcSeconds(2024, 5, 1, 7, 15), system.wakeTimer);
  // Ends at 09:16:30, so the timer has moved on from 09:15 to 09:30, which is 07:30 UTC.
  system.RunFor(16 * 60 * 1000);  // past 09:15
  EXPECT_EQ(UtcSeconds(2024, 5, 1, 7, 30), system.wakeTimer);
  // One line for each new aim, not for each check: 09:15, then 09:30.
  EXPECT_EQ(2u, LinesStarting("wake timer set for "));

  // A list without a waking task leaves no timer.
  Load(ScheduleXml({{"quarter", "q.bat", "0,15,30,45"}}));
  EXPECT_FALSE(system.wakeTimer);
}

// A task turned off runs at none of its minutes, so it wakes the PC for none.
TEST_F(WakeTimerTest, AnOffTaskWakesThePcForNone) {
  system.SetNow(EncodeDateTime({2024, 5, 1, 9, 0, 30}));
  std::string xml = WithWake({{"night", "n.bat", "0", "3"}, {"quarter", "q.bat", "0,15,30,45"}}, {"night", "quarter"});
  const std::string quarter = "<task name='quarter'>";
  xml.insert(xml.find(quarter) + quarter.size(), "<enabled>0</enabled>");
  Load(xml);
  manager.SetEnabled(true);
  // 03:00 has passed on 1 May, so the next run is on 2 May, 01:00 UTC.
  EXPECT_EQ(UtcSeconds(2024, 5, 2, 1, 0), system.wakeTimer) << "03:00, not 09:15";
}

TEST_F(WakeTimerTest, ARefusedWakeIsLoggedOncePerStartAndChangesNothingElse) {
  system.refuseWake = true;
  system.SetNow(EncodeDateTime({2024, 5, 1, 9, 0, 30}));
  Load(WithWake({{"night", "n.bat", "0", "3"}}, {"night"}));
  manager.SetEnabled(true);
  system.RunFor(3 * 60 * 1000);
  EXPECT_TRUE(manager.Enabled());
  EXPECT_FALSE(system.wakeTimer);
  EXPECT_EQ(1u, LinesStarting("wake timer refused: "));
  manager.SetEnabled(false);
  // A new start allows one more line, which brings the count to two.
  manager.SetEnabled(true);
  EXPECT_EQ(2u, LinesStarting("wake timer refused: "));
}

TEST(WakeTime, AMinuteTheClockShowsTwiceIsItsPassStillAhead) {
  FakeSystem system;
  system.utcOffset = BerlinOffset;
  const std::int64_t wall = WallMinuteOf(2024, 10, 27, 2, 30);
  const std::int64_t first = UtcSeconds(2024, 10, 27, 0, 30);
  const std::int64_t second = UtcSeconds(2024, 10, 27, 1, 30);
  LocalZone zone(system);
  EXPECT_EQ(first, zone.UtcSecondsOf(wall, 0));
  // A minute after the first pass only the second is still ahead, an hour later in UTC.
  EXPECT_EQ(second, zone.UtcSecondsOf(wall, first + 60));
  EXPECT_EQ(second, zone.UtcSecondsOf(wall, second + 60)) << "both passed: the later";
  EXPECT_EQ(UtcSeconds(2024, 7, 1, 10, 0), zone.UtcSecondsOf(WallMinuteOf(2024, 7, 1, 12, 0), 0));
}

}  // namespace
}  // namespace zarn
