/*
 * Runs the schedule manager in simulated time and checks which programs it launches, which
 * messages it sends its owner and what it writes to the log. A fake system supplies the clock,
 * files, timers and launches. A typical test stores a schedule, sets the clock, enables the
 * manager and lets time run; the clock comes before enabling because the second of the start
 * decides when the first check falls. The fixture turns update messages into a list of checks.
 * Launch callbacks act in the middle of a run, which is how slow launches, nested ticks, stopping
 * and closing are reproduced.
 */
#include "engine/scheduler/zarn_manage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <type_traits>

#include "engine/errors.h"
#include "engine/scheduler/cron_task.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/schedule_file.h"

namespace zarn {
namespace {

using testing::FakeSystem;
using testing::LogMessages;
using testing::ScheduleXml;
using testing::TaskSpec;

constexpr const char* kSchedule = "C:\\sched\\zarntab.xml";
// The name carries the date that At() builds, so log assertions hold only while a test stays
// within that day.
constexpr const char* kLogFile = "C:\\zarn\\log\\2024-05-01.log";

TDateTime At(int hour, int minute, int second, int ms = 0) {
  return EncodeDateTime({2024, 5, 1, hour, minute, second, ms});
}

// A manager on a fake system, with a record of every check: when it ran and
// which minute it covered.
class ManagerTest : public ::testing::Test {
 protected:
  // The two times differ when a check catches up: wallMs is the clock at the notification, moment
  // is the time the tasks were asked about.
  struct Check {
    std::int64_t wallMs;
    DateTimeParts moment;
  };

  // An update message counts as a check only once some minute has been checked, so one sent by
  // loading a file into a fresh manager is not recorded.
  ManagerTest() {
    system.onOwnerMessage = [this](std::uint32_t message) {
      if (message == WM_TASKS_UPDATED && manager.LastCheckedMinute()) {
        checks.push_back({system.WallMs(), DecodeDateTime(manager.LastCheckMoment())});
      }
    };
  }

  // The default stamp of 11:00 lies before the noon starts used below, so a file stored later with
  // a stamp after noon counts as newer. Messages and checks are cleared last, leaving a test to
  // see only what follows the load.
  void Load(const std::vector<TaskSpec>& tasks, TDateTime modified = At(11, 0, 0)) {
    system.PutFile(kSchedule, ScheduleXml(tasks), modified);
    manager.SetFileName(kSchedule);
    system.ownerMessages.clear();
    checks.clear();
  }

  std::vector<std::string> Log() { return LogMessages(system.files[kLogFile]); }

  FakeSystem system;
  // Declared after system, so it is destroyed before the system it refers to. The manager has no
  // accessible destructor, hence the IdlePtr instead of a plain member.
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  std::vector<Check> checks;
};

// Scheduled runs and runs by hand alike show the program as the task says.
TEST_F(ManagerTest, EveryLaunchOfATaskUsesItsShowElement) {
  std::string xml = ScheduleXml({{"quiet", "quiet.bat"}, {"small", "small.bat"}, {"plain", "plain.bat"}});
  for (const auto& [command, show] : {std::pair{"quiet.bat", "hidden"}, std::pair{"small.bat", "minimized"}}) {
    const std::string line = std::string("<command>") + command + "</command>";
    // The element goes right behind the matching command, inside the same task; "plain" gets none
    // and so covers the default.
    xml.insert(xml.find(line) + line.size(), std::string("<show>") + show + "</show>");
  }
  system.PutFile(kSchedule, xml, At(11, 0, 0));
  manager.SetFileName(kSchedule);
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  // Ninety seconds from 12:00:00 take in the checks of 12:00 and 12:01, so every task has run on
  // schedule before the run by hand.
  system.RunFor(90 * 1000);
  const size_t scheduled = system.launches.size();
  manager.ExecuteByHand(*manager.Tasks()[0]);
  ASSERT_EQ(scheduled + 1, system.launches.size());
  EXPECT_EQ("quiet.bat", system.launches.back().file);
  const std::map<std::string, int> expected = {{"quiet.bat", 0}, {"small.bat", 7}, {"plain.bat", 5}};
  std::map<std::string, int> launched;
  for (const auto& launch : system.launches) {
    EXPECT_EQ(expected.at(launch.file), launch.showCommand) << launch.file;
    ++launched[launch.file];
  }
  // One scheduled run plus the one by hand make at least two; the lower bounds leave the exact
  // number of checks to other tests.
  EXPECT_LE(2, launched["quiet.bat"]);
  EXPECT_LE(1, launched["small.bat"]);
  EXPECT_LE(1, launched["plain.bat"]);
}

struct StartCase {
  const char* name;
  int startSecond;
  int firstCheckMinute, firstCheckSecond;  // when the first check runs
};

class FirstCheckAfterStart : public ManagerTest,
                             public ::testing::WithParamInterface<StartCase> {};

// Compares the clock at the first check with the expected second, then demands consecutive
// minutes, so a skipped or doubled minute shows up as a wrong value at its index.
TEST_P(FirstCheckAfterStart, FollowsTheCheckingWindow) {
  const StartCase& c = GetParam();
  Load({{"every", "every.bat"}});
  system.SetNow(At(12, 0, c.startSecond));
  manager.SetEnabled(true);
  system.RunFor(3 * 60000);

  ASSERT_FALSE(checks.empty());
  const DateTimeParts first = DecodeDateTime(FromMilliseconds(checks[0].wallMs));
  EXPECT_EQ(c.firstCheckMinute, first.minute);
  EXPECT_EQ(c.firstCheckSecond, first.second);
  EXPECT_EQ(c.firstCheckMinute, checks[0].moment.minute);
  // From then on every minute once, in order.
  for (size_t i = 1; i < checks.size(); ++i) {
    EXPECT_EQ((checks[0].moment.minute + static_cast<int>(i)) % 60, checks[i].moment.minute);
  }
}

// From second 0 or 1 the first tick, two seconds later, already checks 12:00. A start at second 5
// waits a full minute, to 12:01:05. A start at second 30 moves in two-second ticks and checks at
// 12:01:02, not yet at 12:01:00.
INSTANTIATE_TEST_SUITE_P(
    StartSeconds, FirstCheckAfterStart,
    ::testing::Values(StartCase{"AtSecond0", 0, 0, 2}, StartCase{"AtSecond1", 1, 0, 3},
                      StartCase{"AtSecond5", 5, 1, 5}, StartCase{"AtSecond30", 30, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerTest, AligningTicksSendNothing) {
  Load({{"every", "every.bat"}});
  system.SetNow(At(12, 0, 30));
  manager.SetEnabled(true);
  EXPECT_TRUE(manager.Aligning());
  system.RunFor(30000);  // up to 12:01:00, 2-second ticks only
  EXPECT_TRUE(system.ownerMessages.empty());
  EXPECT_TRUE(system.launches.empty());
  // Thirty seconds hold fifteen two-second ticks; asking for fourteen leaves room at the end and
  // still proves that the timer ran, so the empty lists above mean something.
  EXPECT_LE(14, system.timerFires);
}

TEST_F(ManagerTest, DueTasksRunInListOrderAndTheLaterIsLastTask) {
  // The third field is the minute. At 12:01 "first" and "second" are due, while "never" waits for
  // 12:02, after the run ends at 12:01:03.
  Load({{"first", "a.bat", "1"}, {"never", "n.bat", "2"}, {"second", "b.bat", "1"}});
  system.SetNow(At(12, 1, 0));
  manager.SetEnabled(true);
  system.RunFor(3000);

  ASSERT_EQ(2u, system.launches.size());
  EXPECT_EQ("a.bat", system.launches[0].file);
  EXPECT_EQ("b.bat", system.launches[1].file);
  ASSERT_NE(nullptr, manager.GetLastTask());
  EXPECT_EQ("second", manager.GetLastTask()->Name());
  EXPECT_EQ("OK, executed. return code #42.", manager.GetLastResultText());
}

TEST_F(ManagerTest, CheckWithNothingDueStillNotifies) {
  // Due only at 23:59, so the check at 12:00:02 launches nothing. The owner is told all the same,
  // and the result text stays empty.
  Load({{"never", "n.bat", "59", "23"}});
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(5000);
  EXPECT_EQ(std::vector<std::uint32_t>{WM_TASKS_UPDATED}, system.ownerMessages);
  EXPECT_EQ("", manager.GetLastResultText());
}

TEST_F(ManagerTest, SavedFileReloadsBeforeTheCheck) {
  Load({{"old", "old.bat"}});
  system.SetNow(At(12, 0, 5));
  manager.SetEnabled(true);
  system.RunFor(60000);  // first check 12:01:05 runs "old"
  ASSERT_EQ(1, manager.Tasks()[0]->RunCount());

  // Stamped after the 12:01:05 check, so the next one, at 12:02:05, is the first that can see it.
  // That check reloads and then runs "new" at once, which gives the count of 1 below.
  system.PutFile(kSchedule, ScheduleXml({{"new", "new.bat"}}), At(12, 1, 30));
  system.ownerMessages.clear();
  system.RunFor(60000);

  EXPECT_EQ((std::vector<std::uint32_t>{WM_TASKS_RELOADED, WM_TASKS_UPDATED, WM_TASKS_UPDATED}),
            system.ownerMessages);
  ASSERT_EQ(1u, manager.Tasks().size());
  EXPECT_EQ("new", manager.Tasks()[0]->Name());
  EXPECT_EQ(1, manager.Tasks()[0]->RunCount());  // counters start afresh
  const auto log = Log();
  const auto endLine = std::find(log.begin(), log.end(), std::string(kSchedule) + " parse end.");
  const auto reloadLine =
      std::find(log.begin(), log.end(), std::string(kSchedule) + " was modified. reload.");
  ASSERT_NE(log.end(), reloadLine);
  // The first "parse end." belongs to the initial load, so the search starts again behind it to
  // find the one of the reload. That line must come before the "was modified" line: the reload is
  // logged after parsing. If there were no second one, the distance would be the log's full length
  // and the comparison would fail.
  EXPECT_LT(std::distance(log.begin(), std::find(endLine + 1, log.end(), *endLine)),
            std::distance(log.begin(), reloadLine));
}

TEST_F(ManagerTest, ChangeWithinTheSameTwoSecondStepIsNotSeen) {
  Load({{"old", "old.bat"}}, At(11, 0, 0, 100));
  // The stamps are 1.8 seconds apart, yet both lie between 11:00:00 and 11:00:02, so the file does
  // not count as newer.
  system.PutFile(kSchedule, ScheduleXml({{"new", "new.bat"}}), At(11, 0, 1, 900));
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(5000);
  EXPECT_EQ("old", manager.Tasks()[0]->Name());
}

TEST_F(ManagerTest, MissingFileKeepsTasksAndTimeStamp) {
  Load({{"kept", "kept.bat"}});
  const TDateTime stamp = manager.FileTimeStamp();
  try {
    manager.SetFileName("C:\\missing.xml");
    FAIL() << "no error";
  } catch (const Exception& error) {
    // The message arrives in the system's ANSI encoding, so the expected UTF-16 text is converted
    // before comparing.
    EXPECT_EQ(system.WideToAnsi(u"設定ファイル( C:\\missing.xml )が見つかりませんでした。"),
              error.what());
  }
  // The new name is kept although loading failed, while the tasks and the stamp still belong to
  // the old file.
  EXPECT_EQ("C:\\missing.xml", manager.FileName());
  EXPECT_EQ(stamp, manager.FileTimeStamp());
  ASSERT_EQ(1u, manager.Tasks().size());
  EXPECT_TRUE(system.ownerMessages.empty());
}

TEST_F(ManagerTest, FailedReloadEmptiesTasksKeepsTheStampAndRetriesEachCheck) {
  Load({{"t", "t.bat"}});
  const TDateTime stamp = manager.FileTimeStamp();
  const std::uint64_t generation = manager.TasksGeneration();
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(5000);
  ASSERT_NE(nullptr, manager.GetLastTask());

  // Well-formed XML, but not a schedule the manager accepts. The checks at 12:01, 12:02 and 12:03
  // each try it again, because the kept stamp of 11:00 still makes the file look newer.
  system.PutFile(kSchedule, "<task/>", At(12, 0, 30));
  system.ownerMessages.clear();
  system.RunFor(3 * 60000);

  EXPECT_EQ(3u, system.shownErrors.size());  // once per check
  EXPECT_TRUE(manager.Tasks().empty());
  EXPECT_EQ(nullptr, manager.GetLastTask());
  // The generation changes even though the reload failed, since the old tasks are gone and
  // pointers to them must no longer be used.
  EXPECT_NE(generation, manager.TasksGeneration());
  EXPECT_EQ(stamp, manager.FileTimeStamp());
  EXPECT_TRUE(manager.Enabled());
  // No reload or update: only each check's failure.
  EXPECT_EQ(std::vector<std::uint32_t>(3, WM_CHECK_FAILED), system.ownerMessages);

  // The next check, at 12:04, loads the repaired file without a restart, and the error count stays
  // at three.
  system.PutFile(kSchedule, ScheduleXml({{"back", "back.bat"}}), At(12, 3, 10));
  system.RunFor(60000);
  ASSERT_EQ(1u, manager.Tasks().size());
  EXPECT_EQ(3u, system.shownErrors.size());
}

TEST_F(ManagerTest, VanishedOrOlderFileIsNotReloaded) {
  Load({{"t", "t.bat"}}, At(11, 0, 0));
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  // An hour older than the loaded stamp: only a newer file triggers a reload. The check at 12:00
  // meets this file and the one at 12:01 meets none; "t" runs both times.
  system.PutFile(kSchedule, ScheduleXml({{"older", "o.bat"}}), At(10, 0, 0));
  system.RunFor(5000);
  system.RemoveFile(kSchedule);
  system.RunFor(60000);
  ASSERT_EQ(1u, manager.Tasks().size());
  EXPECT_EQ("t", manager.Tasks()[0]->Name());
  EXPECT_EQ(2, manager.Tasks()[0]->RunCount());
  EXPECT_TRUE(system.shownErrors.empty());
}

TEST_F(ManagerTest, TickDuringALaunchStartsNoSecondCheck) {
  Load({{"t", "t.bat"}});
  system.launchResult = [this](const testing::Launch&) {
    // This call comes while the outer check is still launching "t", and it has to return without
    // launching or notifying.
    manager.CheckTasks();  // a tick from a message loop inside the launch
    return 42;
  };
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(5000);
  EXPECT_EQ(1u, system.launches.size());
  EXPECT_EQ(1u, checks.size());
}

TEST_F(ManagerTest, TickWithoutAStartBehavesAsTheFirstCheck) {
  Load({{"t", "t.bat"}});
  system.SetNow(At(12, 0, 20));
  // The manager was never enabled here; the tick is called directly. Second 20 is too late in the
  // minute for a check, second 3 of the next minute is not.
  manager.CheckTasks();  // outside the window: aligning only
  EXPECT_TRUE(checks.empty());
  system.SetNow(At(12, 1, 3));
  manager.CheckTasks();
  ASSERT_EQ(1u, checks.size());
  EXPECT_EQ(1, checks[0].moment.minute);
}

TEST_F(ManagerTest, StoppingStopsTheChecks) {
  Load({{"t", "t.bat"}});
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(5000);
  manager.SetEnabled(false);
  system.RunFor(10 * 60000);
  EXPECT_EQ(1u, checks.size());
  EXPECT_FALSE(manager.Enabled());
}

TEST_F(ManagerTest, RestartInsideACheckedMinuteDoesNotRunItAgain) {
  Load({{"t", "t.bat"}});
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(3000);  // checks 12:00 at 12:00:02
  manager.SetEnabled(false);
  system.SetNow(At(12, 0, 1));  // clock set back a little while stopped
  manager.SetEnabled(true);
  // The tick at 12:00:03 falls where a check would normally run, but 12:00 is remembered as
  // checked across the stop. The next launch comes with 12:01.
  system.RunFor(5000);
  EXPECT_EQ(1u, system.launches.size());
  system.RunFor(60000);
  EXPECT_EQ(2u, system.launches.size());
}

TEST_F(ManagerTest, EachMinuteIsAskedAboutItselfWhateverTheLaunchesBeforeItCost) {
  Load({{"stall", "stall.bat", "0"}, {"one", "one.bat", "1"}, {"two", "two.bat", "2"},
        {"three", "three.bat", "3"}});
  // The launch at 12:00 ends at 12:02:07, so one check covers 12:01 and
  // 12:02; the launch at 12:01 then carries the clock into 12:03.
  system.launchResult = [this](const testing::Launch& launch) {
    if (launch.file == "stall.bat") system.Sleep(125000);
    if (launch.file == "one.bat") system.Sleep(60000);
    return 42;
  };
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(5 * 60000);

  std::vector<std::string> files;
  for (const auto& launch : system.launches) files.push_back(launch.file);
  EXPECT_EQ((std::vector<std::string>{"stall.bat", "one.bat", "two.bat", "three.bat"}), files);
  ASSERT_LE(3u, checks.size());
  // By now the clock is past 12:03, since one.bat started after 12:02:07 and took a minute. The
  // moment still reads 12:02:02: it is built for the minute being checked, not taken from the
  // clock, and that is why two.bat is found due.
  EXPECT_EQ(2, checks[2].moment.minute);
  EXPECT_EQ(2, checks[2].moment.second);
}

TEST_F(ManagerTest, StoppingInsideACatchUpEndsIt) {
  Load({{"stall", "stall.bat", "0"},
        {"first", "first.bat", "1,2"},
        {"second", "second.bat", "1,2"}});
  system.launchResult = [this](const testing::Launch& launch) {
    if (launch.file == "stall.bat") system.Sleep(125000);
    // Stops the manager while it works through 12:01 with 12:02 still to come. Neither "second" in
    // the same minute nor anything of 12:02 may follow.
    if (launch.file == "first.bat") manager.SetEnabled(false);
    return 42;
  };
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(5 * 60000);

  ASSERT_EQ(2u, system.launches.size());
  EXPECT_EQ("first.bat", system.launches[1].file);
  EXPECT_FALSE(manager.Enabled());
  // The checked minute is a running count, so the remainder by 60 is the minute of the hour: 12:01
  // was begun, 12:02 was not.
  EXPECT_EQ(1, *manager.LastCheckedMinute() % 60);
}

// Passing from skips the launches made before the event under test.
std::vector<std::string> LaunchedFiles(const FakeSystem& system, size_t from = 0) {
  std::vector<std::string> files;
  for (size_t i = from; i < system.launches.size(); ++i) files.push_back(system.launches[i].file);
  return files;
}

TEST_F(ManagerTest, JumpForwardRunsEachTaskDueInTheStretchOnceInListOrder) {
  Load({{"late", "late.bat", "59", "13"},
        {"every", "every.bat"},
        {"early", "early.bat", "5", "12"},
        {"not yet", "notyet.bat", "30", "14"}});
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(30000);  // 12:00 checked
  // The clock goes from 12:00:30 to 14:00:30, so the next check has 12:01 to 14:01 to cover.
  // Unlike the two-minute delay above, this stretch is handled as one: "every" runs once, not 121
  // times, and "late" precedes "early" because list order counts, not due time. "not yet" at 14:30
  // lies beyond it.
  system.ShiftWallClock(2 * 3600000);
  system.RunFor(61000);

  EXPECT_EQ((std::vector<std::string>{"late.bat", "every.bat", "early.bat"}),
            LaunchedFiles(system, 1));
  const auto log = Log();
  EXPECT_EQ(1, std::count_if(log.begin(), log.end(), [](const std::string& line) {
              return line.starts_with("minutes ");
            }));
  EXPECT_NE(log.end(),
            std::find(log.begin(), log.end(),
                      "minutes 2024/05/01 12:01:00 to 2024/05/01 14:01:00 checked as one: the "
                      "clock moved forward or the system slept; each task due in them runs once."));
}

TEST_F(ManagerTest, ClockSetBackAnHourRepeatsOnlyTasksThatFollowTheClock) {
  Load({{"fixed", "fixed.bat", "30", "12"},
        {"hourly", "hourly.bat", "30", "*"},
        {"noon hour", "noon.bat", "*", "12"}});
  system.SetNow(At(12, 0, 0));
  manager.SetEnabled(true);
  system.RunFor(3600000 + 30000);  // to 13:00:30
  // From 13:00:30 back to 12:00:30, with 13:00 as the last minute checked. Tasks with a fixed
  // minute and hour are held back until 13:01, the first minute not yet seen.
  system.ShiftWallClock(-3600000);
  system.RunFor(3600000);  // the next tick sees 12:01 again, and the hour repeats

  const auto files = LaunchedFiles(system);
  EXPECT_EQ(1, std::count(files.begin(), files.end(), "fixed.bat"));
  EXPECT_EQ(2, std::count(files.begin(), files.end(), "hourly.bat"));
  // Sixty runs from 12:00 to 12:59 the first time, then 59 from 12:01 to 12:59, since 12:00 had
  // already passed when the clock went back.
  EXPECT_EQ(60 + 59, std::count(files.begin(), files.end(), "noon.bat"));
  const auto log = Log();
  EXPECT_EQ(1, std::count_if(log.begin(), log.end(), [](const std::string& line) {
              return line.starts_with("clock set back");
            }));
  const auto setBack = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.starts_with("clock set back to 2024/05/01 12:01:0");
  });
  ASSERT_NE(log.end(), setBack);
  EXPECT_TRUE(setBack->ends_with(
      ": until 2024/05/01 13:01:00 only tasks whose minute or hour begins with \"*\" run."))
      << *setBack;
}

// Freed plainly inside a launch, a manager would free the tasks under the
// running Execute; only an IdlePtr may free one.
static_assert(!std::is_destructible_v<TZarnManage>);

// What the owner window does inside a launch's message loop.
struct Reentry {
  const char* name;
  bool fromTheWindow;  // the window runs the task itself, else a check does
  // Takes the owning pointer itself, not the manager, so that an action can also reset it.
  std::function<void(FakeSystem&, IdlePtr<TZarnManage>&)> act;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter by name; otherwise it
// would dump the bytes of the struct.
void PrintTo(const Reentry& reentry, std::ostream* out) { *out << reentry.name; }

constexpr const char* kOtherSchedule = "C:\\sched\\other.xml";

const auto kOpenAnotherFile = [](FakeSystem&, IdlePtr<TZarnManage>& manager) {
  manager->SetFileName(kOtherSchedule);
};
const auto kTickReloadsTheSavedFile = [](FakeSystem& system,
                                         IdlePtr<TZarnManage>& manager) {
  system.PutFile(kSchedule, ScheduleXml({{"saved", "saved.bat"}}), At(12, 0, 1));
  // Moves the clock from 12:00:00 to 12:00:03, where a tick performs a check and thus notices the
  // newer file while "first" is still running.
  system.Sleep(3000);
  manager->CheckTasks();
};
const auto kCloseTheWindow = [](FakeSystem&, IdlePtr<TZarnManage>& manager) {
  manager.reset();
};

class ReentrantLaunch : public ::testing::TestWithParam<Reentry> {};

TEST_P(ReentrantLaunch, FreesNoTaskAndNoManagerThatIsStillRunning) {
  FakeSystem system;
  auto manager = MakeIdlePtr<TZarnManage>(system);
  system.PutFile(kSchedule, ScheduleXml({{"first", "a.bat"}, {"second", "b.bat"}}), At(11, 0, 0));
  // Due only at 23:59, so opening this file adds no launches of its own.
  system.PutFile(kOtherSchedule, ScheduleXml({{"other", "o.bat", "59", "23"}}), At(11, 0, 0));
  manager->SetFileName(kSchedule);
  size_t messagesWhenClosed = 0;
  system.launchResult = [&](const testing::Launch& launch) {
    // Acts only on the very first launch, so that the action is not repeated by a later run.
    if (launch.file == "a.bat" && system.launches.size() == 1) {
      GetParam().act(system, manager);
      messagesWhenClosed = system.ownerMessages.size();
    }
    return 42;
  };
  system.SetNow(At(12, 0, 0));
  if (GetParam().fromTheWindow) {
    manager->ExecuteByHand(*manager->Tasks()[0]);
  } else {
    manager->SetEnabled(true);
    system.RunFor(5000);
  }

  // The run that was under way finished and logged its line.
  const auto log = LogMessages(system.files[kLogFile]);
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "first\tOK, executed. return code #42."));
  // The list it came from was not run on.
  for (const auto& launch : system.launches) EXPECT_NE("b.bat", launch.file);
  if (manager) {
    // The run of a list that is gone is nobody's last task; a run of the new
    // list may be.
    const TCronTask* last = manager->GetLastTask();
    if (last) {
      EXPECT_EQ(manager->Tasks().at(0).get(), last);
    }
    EXPECT_NE("first", manager->Tasks().at(0)->Name());
  } else {
    // Closed: nothing more is sent, launched or ticked.
    const size_t launches = system.launches.size();
    // Three minutes are enough for a timer left running to tick and check again.
    system.RunFor(3 * 60000);
    EXPECT_EQ(messagesWhenClosed, system.ownerMessages.size());
    EXPECT_EQ(launches, system.launches.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    MessageLoops, ReentrantLaunch,
    ::testing::Values(Reentry{"CheckThenOpenAnotherFile", false, kOpenAnotherFile},
                      Reentry{"CheckThenClose", false, kCloseTheWindow},
                      Reentry{"WindowRunThenOpenAnotherFile", true, kOpenAnotherFile},
                      Reentry{"WindowRunThenATickReloads", true, kTickReloadsTheSavedFile},
                      Reentry{"WindowRunThenClose", true, kCloseTheWindow}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarn
