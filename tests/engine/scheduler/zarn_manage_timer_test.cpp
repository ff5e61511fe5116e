#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/calendar/minute_plan.h"
#include "engine/errors.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/schedule_file.h"

namespace zarn {
namespace {

using testing::FakeSystem;
using testing::LogMessages;
using testing::ScheduleXml;

constexpr const char* kSchedule = "C:\\sched\\zarntab.xml";
constexpr const char* kLogFile = "C:\\zarn\\log\\2024-05-01.log";
constexpr std::int64_t kSecond = kMsPerSecond;
constexpr std::int64_t kMinute = kMsPerMinute;

std::int64_t WallAt(int hour, int minute, std::int64_t ms = 0) {
  return ToMilliseconds(EncodeDateTime({2024, 5, 1, hour, minute, 0, 0})) + ms;
}

std::string Text(std::int64_t wallMs) { return FormatPortableDateTime(FromMilliseconds(wallMs)); }

// What comes between the check of 12:00 and the next tick.
enum class Disturbance {
  kStall,                  // the launch at 12:00:02 lasts until the tick lands
  kClockForward,           // the clock is set forward at 12:00:30
  kClockBack,              // the clock is set back at 12:00:30
  kClockBackWhileStopped,  // stopped at 12:10:30, the clock set back, started again
};

// Where real ticks land in their minute: a little early (before second 2,
// so that minute is not due yet), on their aim, a little late.
constexpr std::int64_t kEarly = 1950;
constexpr std::int64_t kOnAim = kAimOffsetMs;
constexpr std::int64_t kLate = 2950;
// The first check after a start comes on the 2-second beat of the aligning ticks.
constexpr std::int64_t kAligned = 2000;

struct ThresholdCase {
  const char* name;
  Disturbance disturbance;
  // The gap as the clock rules count it: whole minutes from the minute the
  // next tick was meant for to the minute the clock shows when it lands.
  std::int64_t minutes;
  std::int64_t landingMs;  // where in that minute the tick lands
  // Runs after the disturbance, up to the check of the sixth minute after
  // the one the tick landed in.
  int every, fixed;
  std::vector<std::string> lines;  // every line the log gets that is no task's
  std::int64_t stoppedMs = 0;      // how long it stays stopped after the clock was set back
};

void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.name; }

const std::string kCheckedAsOne =
    " checked as one: the clock moved forward or the system slept; each task due in them runs "
    "once.";
const std::string kNotChecked = " not checked: the clock moved forward or the system slept.";
const std::string kOnlyStars = " only tasks whose minute or hour begins with \"*\" run.";
const std::string kFreshStart = ": checking goes on from this minute.";

// The scheduler starts at 12:00:00 with a task that follows the clock ("*"
// minute) and one that is due every minute but at fixed times ("0-59"): the
// first shows which minutes were checked, the second which were taken as
// checked before.
class ClockRuleThreshold : public ::testing::TestWithParam<ThresholdCase> {
 protected:
  void SetUp() override {
    system.PutFile(kSchedule,
                   ScheduleXml({{"every", "every.bat"}, {"fixed", "fixed.bat", "0-59", "0-23"}}),
                   EncodeDateTime({2024, 5, 1, 11, 0, 0, 0}));
    manager.SetFileName(kSchedule);
  }

  int RunsSince(size_t from, const std::string& file) const {
    return static_cast<int>(std::count_if(system.launches.begin() + static_cast<std::ptrdiff_t>(from),
                                          system.launches.end(),
                                          [&](const testing::Launch& l) { return l.file == file; }));
  }

  FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
};

TEST_P(ClockRuleThreshold, CountsTheGapInWholeMinutes) {
  const ThresholdCase& c = GetParam();
  const std::int64_t meantFor = WallAt(12, 1);
  system.launchResult = [&](const testing::Launch&) {
    // The tick after the stall comes 100 ms after the launch ends.
    if (c.disturbance == Disturbance::kStall && system.launches.size() == 1) {
      system.Sleep(meantFor + c.minutes * kMinute + c.landingMs - 100 - system.WallMs());
    }
    return 42;
  };
  system.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, 0, 0}));
  manager.SetEnabled(true);
  system.RunFor(2 * kSecond);  // 12:00 checked at 12:00:02
  ASSERT_EQ(WallAt(12, 0), *manager.LastCheckedMinute() * kMinute);

  std::int64_t landing = 0;  // the wall time the first tick after the disturbance lands at
  switch (c.disturbance) {
    case Disturbance::kStall:
      landing = meantFor + c.minutes * kMinute + c.landingMs;
      break;
    case Disturbance::kClockForward:
    case Disturbance::kClockBack: {
      system.RunFor(28 * kSecond);
      const std::int64_t shift = (c.disturbance == Disturbance::kClockBack ? -1 : 1) * c.minutes * kMinute;
      system.ShiftWallClock(shift);
      landing = meantFor + shift + c.landingMs;
      bool first = true;
      system.timerLateness = [&c, first]() mutable {
        return std::exchange(first, false) ? c.landingMs - kAimOffsetMs : 0;
      };
      break;
    }
    case Disturbance::kClockBackWhileStopped: {
      system.RunFor(10 * kMinute + 28 * kSecond);  // to 12:10:30
      manager.SetEnabled(false);
      system.ShiftWallClock(-(c.minutes * kMinute + c.stoppedMs));
      system.Sleep(c.stoppedMs);
      manager.SetEnabled(true);  // at second 30: aligning ticks until second 2
      landing = WallAt(12, 11) - c.minutes * kMinute + c.landingMs;
      break;
    }
  }
  const size_t launchesBefore = system.launches.size();
  const size_t logLinesBefore = LogMessages(system.files[kLogFile]).size();

  system.RunFor(landing + 6 * kMinute + 30 * kSecond - system.WallMs());

  EXPECT_EQ(c.every, RunsSince(launchesBefore, "every.bat")) << "every";
  EXPECT_EQ(c.fixed, RunsSince(launchesBefore, "fixed.bat")) << "fixed";
  std::vector<std::string> lines;
  const auto log = LogMessages(system.files[kLogFile]);
  std::copy_if(log.begin() + static_cast<std::ptrdiff_t>(logLinesBefore), log.end(),
               std::back_inserter(lines),
               [](const std::string& line) { return line.find('\t') == std::string::npos; });
  EXPECT_EQ(c.lines, lines);
  EXPECT_TRUE(system.shownErrors.empty());
}

// 12:01 is the minute the tick after 12:00 is meant for; up to 12:00 was
// checked. Each row's every/fixed counts cover the landing minute and the six
// after it (seven minutes), or what of them the rule lets run.
INSTANTIATE_TEST_SUITE_P(
    BothSides, ClockRuleThreshold,
    ::testing::Values(
        // A stall of 5 minutes: each minute 12:01 to 12:06 on its own.
        ThresholdCase{"Stall5EarlyTick", Disturbance::kStall, 5, kEarly, 12, 12, {}},
        ThresholdCase{"Stall5OnAim", Disturbance::kStall, 5, kOnAim, 12, 12, {}},
        ThresholdCase{"Stall5LateTick", Disturbance::kStall, 5, kLate, 12, 12, {}},
        // A stall of 6 minutes: 12:01 up to the tick's minute as one.
        ThresholdCase{"Stall6EarlyTick", Disturbance::kStall, 6, kEarly, 8, 8,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(12, 6)) + kCheckedAsOne}},
        ThresholdCase{"Stall6OnAim", Disturbance::kStall, 6, kOnAim, 7, 7,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(12, 7)) + kCheckedAsOne}},
        ThresholdCase{"Stall6LateTick", Disturbance::kStall, 6, kLate, 7, 7,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(12, 7)) + kCheckedAsOne}},
        // The clock set forward 5 minutes, then 6: the same rule.
        ThresholdCase{"Forward5EarlyTick", Disturbance::kClockForward, 5, kEarly, 12, 12, {}},
        ThresholdCase{"Forward5OnAim", Disturbance::kClockForward, 5, kOnAim, 12, 12, {}},
        ThresholdCase{"Forward5LateTick", Disturbance::kClockForward, 5, kLate, 12, 12, {}},
        ThresholdCase{"Forward6EarlyTick", Disturbance::kClockForward, 6, kEarly, 8, 8,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(12, 6)) + kCheckedAsOne}},
        ThresholdCase{"Forward6OnAim", Disturbance::kClockForward, 6, kOnAim, 7, 7,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(12, 7)) + kCheckedAsOne}},
        ThresholdCase{"Forward6LateTick", Disturbance::kClockForward, 6, kLate, 7, 7,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(12, 7)) + kCheckedAsOne}},
        // Forward 3 hours: checked as one, so a task due at 13:30 runs.
        ThresholdCase{"Forward180EarlyTick", Disturbance::kClockForward, 180, kEarly, 8, 8,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(15, 0)) + kCheckedAsOne}},
        ThresholdCase{"Forward180OnAim", Disturbance::kClockForward, 180, kOnAim, 7, 7,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(15, 1)) + kCheckedAsOne}},
        ThresholdCase{"Forward180LateTick", Disturbance::kClockForward, 180, kLate, 7, 7,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(15, 1)) + kCheckedAsOne}},
        // Forward 3 hours and 1 minute: given up, checking goes on at 15:02.
        ThresholdCase{"Forward181EarlyTick", Disturbance::kClockForward, 181, kEarly, 7, 7,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(15, 1)) + kNotChecked}},
        ThresholdCase{"Forward181OnAim", Disturbance::kClockForward, 181, kOnAim, 7, 7,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(15, 1)) + kNotChecked}},
        ThresholdCase{"Forward181LateTick", Disturbance::kClockForward, 181, kLate, 7, 7,
                      {"minutes " + Text(WallAt(12, 1)) + " to " + Text(WallAt(15, 1)) + kNotChecked}},
        // Set back 5 minutes (the tick lands in 11:56): nothing until 12:01.
        ThresholdCase{"Back5EarlyTick", Disturbance::kClockBack, 5, kEarly, 2, 2, {}},
        ThresholdCase{"Back5OnAim", Disturbance::kClockBack, 5, kOnAim, 2, 2, {}},
        ThresholdCase{"Back5LateTick", Disturbance::kClockBack, 5, kLate, 2, 2, {}},
        // Set back 6 (the tick lands in 11:55): "*" tasks run from 11:55 on,
        // fixed-time ones from 12:01.
        ThresholdCase{"Back6EarlyTick", Disturbance::kClockBack, 6, kEarly, 7, 1,
                      {"clock set back to " + Text(WallAt(11, 55, 1000)) + ": until " +
                       Text(WallAt(12, 1)) + kOnlyStars}},
        ThresholdCase{"Back6OnAim", Disturbance::kClockBack, 6, kOnAim, 7, 1,
                      {"clock set back to " + Text(WallAt(11, 55, 2000)) + ": until " +
                       Text(WallAt(12, 1)) + kOnlyStars}},
        ThresholdCase{"Back6LateTick", Disturbance::kClockBack, 6, kLate, 7, 1,
                      {"clock set back to " + Text(WallAt(11, 55, 2000)) + ": until " +
                       Text(WallAt(12, 1)) + kOnlyStars}},
        // Set back 3 hours (to 9:01): still a repeated stretch.
        ThresholdCase{"Back180EarlyTick", Disturbance::kClockBack, 180, kEarly, 7, 0,
                      {"clock set back to " + Text(WallAt(9, 1, 1000)) + ": until " +
                       Text(WallAt(12, 1)) + kOnlyStars}},
        ThresholdCase{"Back180OnAim", Disturbance::kClockBack, 180, kOnAim, 7, 0,
                      {"clock set back to " + Text(WallAt(9, 1, 2000)) + ": until " +
                       Text(WallAt(12, 1)) + kOnlyStars}},
        ThresholdCase{"Back180LateTick", Disturbance::kClockBack, 180, kLate, 7, 0,
                      {"clock set back to " + Text(WallAt(9, 1, 2000)) + ": until " +
                       Text(WallAt(12, 1)) + kOnlyStars}},
        // Set back 3 hours and 1 minute (to 9:00): a fresh start.
        ThresholdCase{"Back181EarlyTick", Disturbance::kClockBack, 181, kEarly, 7, 7,
                      {"clock set back to " + Text(WallAt(9, 0, 1000)) + kFreshStart}},
        ThresholdCase{"Back181OnAim", Disturbance::kClockBack, 181, kOnAim, 7, 7,
                      {"clock set back to " + Text(WallAt(9, 0, 2000)) + kFreshStart}},
        ThresholdCase{"Back181LateTick", Disturbance::kClockBack, 181, kLate, 7, 7,
                      {"clock set back to " + Text(WallAt(9, 0, 2000)) + kFreshStart}},
        // Set back while stopped (12:00 to 12:10 checked): the same rules
        // when it starts again, with the same lines.
        ThresholdCase{"StoppedBack5", Disturbance::kClockBackWhileStopped, 5, kAligned, 2, 2, {}},
        ThresholdCase{"StoppedBack6", Disturbance::kClockBackWhileStopped, 6, kAligned, 7, 1,
                      {"clock set back to " + Text(WallAt(12, 5, 2000)) + ": until " +
                       Text(WallAt(12, 11)) + kOnlyStars}},
        ThresholdCase{"StoppedBack180", Disturbance::kClockBackWhileStopped, 180, kAligned, 7, 0,
                      {"clock set back to " + Text(WallAt(9, 11, 2000)) + ": until " +
                       Text(WallAt(12, 11)) + kOnlyStars}},
        ThresholdCase{"StoppedBack181", Disturbance::kClockBackWhileStopped, 181, kAligned, 7, 7,
                      {"clock set back to " + Text(WallAt(9, 10, 2000)) + kFreshStart}},
        // Stopped at 12:10:30, set back an hour, started a minute later
        // (11:11:30): the first check at 11:12:02 is 59 minutes before 12:11.
        ThresholdCase{"StoppedBackAnHourStartedAMinuteLater", Disturbance::kClockBackWhileStopped, 59,
                      kAligned, 7, 0,
                      {"clock set back to " + Text(WallAt(11, 12, 2000)) + ": until " +
                       Text(WallAt(12, 11)) + kOnlyStars},
                      kMinute}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the system refuses to set the timer again, as SetTimer does when it
// runs out of resources.
struct RefusalCase {
  const char* name;
  int startSecond, startMs;
  // How late the first tick comes; at second 15 or later it only aligns,
  // which sets the 2-second interval.
  std::int64_t lateMs;
  size_t launches;  // what ran before the timer was refused
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusedTimer : public ::testing::TestWithParam<RefusalCase> {
 protected:
  void SetUp() override {
    system.PutFile(kSchedule, ScheduleXml({{"t", "t.bat"}}), EncodeDateTime({2024, 5, 1, 11, 0, 0, 0}));
    manager.SetFileName(kSchedule);
    system.ownerMessages.clear();
  }

  FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
};

TEST_P(RefusedTimer, StopsTheSchedulerSaysSoOnceAndLogsWhy) {
  const RefusalCase& c = GetParam();
  system.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, c.startSecond, c.startMs}));
  manager.SetEnabled(true);
  system.refuseTimers = true;
  bool first = true;
  system.timerLateness = [&] { return std::exchange(first, false) ? c.lateMs : 0; };
  system.RunFor(2 * kMinute);

  EXPECT_EQ(c.launches, system.launches.size());
  EXPECT_FALSE(manager.Enabled());
  EXPECT_EQ(std::vector<std::string>{"SetTimer failed"}, system.shownErrors);
  ASSERT_FALSE(system.ownerMessages.empty());
  EXPECT_EQ(WM_SCHEDULER_STOPPED, system.ownerMessages.back());
  EXPECT_EQ(1, std::count(system.ownerMessages.begin(), system.ownerMessages.end(), WM_SCHEDULER_STOPPED));
  const auto log = LogMessages(system.files[kLogFile]);
  EXPECT_EQ(1, std::count(log.begin(), log.end(),
                          "the timer could not be set, the scheduler stopped. SetTimer failed"));
  EXPECT_EQ(1, system.timerFires);

  // Started again once the system allows it, it checks the next minute.
  system.refuseTimers = false;
  manager.SetEnabled(true);
  system.RunFor(2 * kMinute);
  EXPECT_LT(c.launches, system.launches.size());
  EXPECT_EQ(1u, system.shownErrors.size());
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, RefusedTimer,
    ::testing::Values(RefusalCase{"AfterACheck", 5, 0, 0, 1},
                      RefusalCase{"WhenTheFirstCheckSetsTheMinuteBeat", 0, 0, 0, 0},
                      RefusalCase{"OnAnAligningTick", 14, 900, 200, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedStart, RaisesAndLeavesTheSchedulerStopped) {
  FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  system.refuseTimers = true;
  EXPECT_THROW(manager.SetEnabled(true), Exception);
  EXPECT_FALSE(manager.Enabled());
  system.RunFor(5 * kMinute);
  EXPECT_EQ(0, system.timerFires);
  // The window reports a start of its own: no message comes.
  EXPECT_TRUE(system.ownerMessages.empty());
}


// A check's failures: the launches the shell refused and a failed reading of
// the changed file, told to the window once per check.
class CheckFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    system.PutFile(kSchedule, ScheduleXml({{"ok", "ok.bat"}, {"b", "bad2.bat"}, {"c", "bad31.bat"}}),
                   EncodeDateTime({2024, 5, 1, 11, 0, 0, 0}));
    // "badN.bat" fails with result N.
    system.launchResult = [](const testing::Launch& launch) {
      return launch.file.starts_with("bad") ? std::stoi(launch.file.substr(3)) : 42;
    };
    manager.SetFileName(kSchedule);
    system.ownerMessages.clear();
    system.onOwnerMessage = [this](std::uint32_t message) {
      if (message != WM_CHECK_FAILED) return;
      told.push_back({});
      for (const TCheckFailure& failure : manager.LastCheckFailures()) {
        told.back().push_back(Describe(failure));
      }
      errorsShownWhenTold = system.shownErrors.size();
    };
    system.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, 5, 0}));
    manager.SetEnabled(true);
  }

  // "name code reason", and "listed" for a task that is still in the list.
  std::string Describe(const TCheckFailure& failure) const {
    std::string text = failure.name + " " + std::to_string(failure.resultCode) + " " + failure.reason;
    const bool listed = failure.task && failure.generation == manager.TasksGeneration() &&
                        std::any_of(manager.Tasks().begin(), manager.Tasks().end(),
                                    [&](const auto& task) { return task.get() == failure.task; });
    return listed ? text + " listed" : text;
  }

  size_t Count(std::uint32_t message) const {
    return static_cast<size_t>(std::count(system.ownerMessages.begin(), system.ownerMessages.end(), message));
  }

  FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  std::vector<std::vector<std::string>> told;
  size_t errorsShownWhenTold = 0;
};

TEST_F(CheckFailures, EachCheckTellsItsFailedLaunchesOnceInTheirOrderAfterItsUpdate) {
  system.RunFor(2 * kMinute);

  ASSERT_EQ(2u, Count(WM_TASKS_UPDATED)) << "two checks";
  const std::vector<std::string> failed{"b 2  listed", "c 31  listed"};
  EXPECT_EQ((std::vector<std::vector<std::string>>{failed, failed}), told);
  EXPECT_EQ(WM_CHECK_FAILED, system.ownerMessages.back());
  EXPECT_EQ(WM_TASKS_UPDATED, system.ownerMessages[system.ownerMessages.size() - 2]);
  EXPECT_EQ(6u, system.launches.size());
}

TEST_F(CheckFailures, OnlyAResultOf32OrLessCounts) {
  const struct {
    std::int32_t result;
    bool failed;
  } cases[] = {{0, true}, {2, true}, {32, true}, {33, false}, {42, false}};
  for (const auto& c : cases) {
    told.clear();
    system.launchResult = [&c](const testing::Launch&) { return c.result; };
    system.RunFor(kMinute);
    EXPECT_EQ(c.failed ? 1u : 0u, told.size()) << c.result;
    EXPECT_EQ(c.failed ? 3u : 0u, manager.LastCheckFailures().size()) << c.result;
  }
}

TEST_F(CheckFailures, ARunTheWindowStartsIsNoCheck) {
  system.RunFor(kMinute);
  ASSERT_EQ(1u, told.size());
  system.launchResult = [](const testing::Launch&) { return 0; };
  manager.Tasks()[0]->Execute();
  EXPECT_EQ(1u, told.size());
  EXPECT_EQ(2u, manager.LastCheckFailures().size()) << "the check's record is left as it was";
}

TEST_F(CheckFailures, AFailedReadingOfTheChangedFileIsToldBeforeItsErrorIsShown) {
  system.RunFor(kMinute);
  told.clear();
  system.PutFile(kSchedule, "<notzarn/>", EncodeDateTime({2024, 5, 1, 12, 1, 30, 0}));
  system.RunFor(kMinute);

  ASSERT_EQ(1u, system.shownErrors.size());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{std::string(kSchedule) + " 0 " + system.shownErrors[0]}}),
            told);
  EXPECT_EQ(0u, errorsShownWhenTold);
}

TEST_F(CheckFailures, AManagerFreedInALaunchTellsNothing) {
  auto owned = MakeIdlePtr<TZarnManage>(system);
  TZarnManage* freed = owned.get();
  system.launchResult = [&](const testing::Launch&) {
    owned.reset();
    return 0;
  };
  manager.SetEnabled(false);
  system.PutFile(kSchedule, ScheduleXml({{"b", "bad2.bat"}}), EncodeDateTime({2024, 5, 1, 11, 0, 0, 0}));
  freed->SetFileName(kSchedule);
  system.ownerMessages.clear();
  freed->SetEnabled(true);
  system.RunFor(kMinute);
  EXPECT_EQ(nullptr, owned);
  EXPECT_EQ(0u, Count(WM_CHECK_FAILED));
  EXPECT_EQ(0u, Count(WM_TASKS_UPDATED));
}

// In minutes checked as one, each task is asked at the first minute it is
// due in, else at the last: its trace line tells why it was skipped now.
TEST(StretchCheckedAsOne, AsksEachTaskAtItsFirstDueMinuteElseAtTheLast) {
  FakeSystem system;
  system.PutFile(kSchedule,
                 ScheduleXml({{"twice", "twice.bat", "53,57", "12"},
                              {"noon", "noon.bat", "0", "12"},
                              {"last", "last.bat", "1", "13"}}),
                 EncodeDateTime({2024, 5, 1, 11, 0, 0, 0}));
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  manager.SetFileName(kSchedule);
  manager.SetLogLevel(llDebug);
  system.SetNow(EncodeDateTime({2024, 5, 1, 12, 50, 0, 0}));
  manager.SetEnabled(true);
  system.RunFor(30 * kSecond);  // 12:50 checked
  const size_t before = LogMessages(system.files[kLogFile]).size();
  system.ShiftWallClock(10 * kMinute);
  system.RunFor(kMinute);  // 12:51 to 13:01 checked as one at 13:01:02

  std::vector<std::string> traces;
  const std::vector<std::string> log = LogMessages(system.files[kLogFile]);
  for (size_t i = before; i < log.size(); ++i) {
    if (log[i].find("\tSkipped.") != std::string::npos ||
        log[i].find("\tNOW IS THE TIME.") != std::string::npos) {
      traces.push_back(log[i]);
    }
  }
  EXPECT_EQ((std::vector<std::string>{
                "twice\tNOW IS THE TIME.  Minute:Y Hour:Y DayOfMonth:Y Month:Y DayOfWeek:Y.",
                "noon\tSkipped.  Minute:N Hour:N DayOfMonth:Y Month:Y DayOfWeek:Y.",
                "last\tNOW IS THE TIME.  Minute:Y Hour:Y DayOfMonth:Y Month:Y DayOfWeek:Y.",
            }),
            traces);
  ASSERT_EQ(2u, system.launches.size());
  EXPECT_EQ("twice.bat", system.launches[0].file);
  EXPECT_EQ("last.bat", system.launches[1].file);
}

}  // namespace
}  // namespace zarn
