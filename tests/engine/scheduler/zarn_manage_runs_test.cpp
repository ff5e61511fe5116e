#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/runs/run_log_texts.h"
#include "engine/saving/task_edit.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

using testing::FakeSystem;
using testing::LogMessages;

constexpr const char* kSchedule = "C:\\sched\\zarntab.xml";
constexpr const char* kLogFile = "C:\\zarn\\log\\2024-05-01.log";
constexpr std::int64_t kSecond = kMsPerSecond;
constexpr const char* kLaunched = "OK, executed. return code #42.";

std::int64_t WallAt(int hour, int minute, int second = 0) {
  return ToMilliseconds(EncodeDateTime({2024, 5, 1, hour, minute, second, 0}));
}

// A schedule of one task "t" running t.bat, with the given minute and the
// children given as markup.
std::string OneTask(const std::string& minute, const std::string& children) {
  return "<zarntab version='1.1'>\r\n  <task name='t'><command>t.bat</command><minute>" + minute +
         "</minute>" + children + "</task>\r\n</zarntab>\r\n";
}

// The scheduler runs from 12:00:00 on a schedule the test gives; the runs
// its launches start end when the test says.
class RunFollowing : public ::testing::Test {
 protected:
  void Load(const std::string& xml) {
    system.PutFile(kSchedule, xml, EncodeDateTime({2024, 5, 1, 11, 0, 0, 0}));
    manager->SetFileName(kSchedule);
  }
  void Start() {
    system.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, 0, 0}));
    manager->SetEnabled(true);
  }
  // Lets time pass until the wall clock shows the moment, firing the
  // timers on the way.
  void RunTo(std::int64_t wallMs) { system.RunFor(wallMs - system.WallMs()); }
  TCronTask& Task() { return *manager->Tasks().at(0); }
  std::vector<std::string> Log() const {
    const auto file = system.files.find(kLogFile);
    return file == system.files.end() ? std::vector<std::string>{} : LogMessages(file->second);
  }
  // The task's lines after its name and tab, the seconds of its end lines
  // as S when masked.
  std::vector<std::string> TaskLines(const std::string& name = "t",
                                     bool maskSeconds = false) const {
    std::vector<std::string> lines;
    for (const std::string& line : Log()) {
      if (line.rfind(name + "\t", 0) != 0) continue;
      std::string text = line.substr(name.size() + 1);
      if (maskSeconds)
        text = std::regex_replace(text, std::regex("after [0-9]+ s\\."), "after S s.");
      lines.push_back(text);
    }
    return lines;
  }
  std::size_t Messages(std::uint32_t message) const {
    return static_cast<std::size_t>(
        std::count(system.ownerMessages.begin(), system.ownerMessages.end(), message));
  }
  TRunId Oldest() const {
    for (const testing::FakeRun& run : system.runs.started) {
      if (run.inProgress) return run.id;
    }
    return kNotFollowed;
  }

  FakeSystem system;
  IdlePtr<TZarnManage> owned = MakeIdlePtr<TZarnManage>(system);
  TZarnManage* manager = owned.get();
};

struct EndCase {
  std::uint32_t exitCode;
  const char* line;
  bool failure;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.line; }

class RunEnd : public RunFollowing, public ::testing::WithParamInterface<EndCase> {};

// A run's end: one line with its exit code as an unsigned number and its
// whole seconds; the task keeps them; the window hears of it; an exit code
// other than 0 is a failure for the notice.
TEST_P(RunEnd, IsLoggedAndKeptByTheTask) {
  const EndCase& c = GetParam();
  Load(OneTask("0", ""));
  Start();
  RunTo(WallAt(12, 0, 10));
  ASSERT_EQ(1u, system.runs.InProgress());
  const TDateTime start = Task().LastRun();
  EXPECT_EQ(TRunOutcome::roRunning, Task().LastResult().outcome);
  EXPECT_EQ(system.runs.started[0].id, Task().LastRunId());
  EXPECT_TRUE(manager->HasRunInProgress(Task()));
  system.Sleep(ToMilliseconds(start) + 75 * kSecond + 300 - system.WallMs());
  const std::size_t updates = Messages(WM_TASKS_UPDATED);
  system.runs.End(system.runs.started[0].id, c.exitCode);
  EXPECT_EQ((std::vector<std::string>{kLaunched, c.line}), TaskLines());
  const LastRunResult& result = Task().LastResult();
  EXPECT_EQ(TRunOutcome::roExited, result.outcome);
  EXPECT_EQ(c.exitCode, result.exitCode);
  EXPECT_EQ(start, result.start);
  EXPECT_EQ(75, result.seconds);
  EXPECT_EQ(system.Now(), result.end);
  EXPECT_FALSE(manager->HasRunInProgress(Task()));
  EXPECT_EQ(updates + 1, Messages(WM_TASKS_UPDATED));
  system.RunFor(3 * kSecond);
  ASSERT_EQ(c.failure ? 1u : 0u, Messages(WM_RUNS_FAILED));
  if (!c.failure) return;
  ASSERT_EQ(1u, manager->LastRunFailures().size());
  const TCheckFailure& failure = manager->LastRunFailures()[0];
  EXPECT_EQ(&Task(), failure.task);
  EXPECT_EQ("t", failure.name);
  ASSERT_TRUE(failure.ended.has_value());
  EXPECT_EQ(c.exitCode, failure.ended->exitCode);
  EXPECT_EQ(TStopCause::scNone, failure.ended->stopCause);
}

INSTANTIATE_TEST_SUITE_P(
    ExitCodes, RunEnd,
    ::testing::Values(EndCase{0, "ended: exit code 0 after 75 s.", false},
                      EndCase{3, "ended: exit code 3 after 75 s.", true},
                      EndCase{0xC0000005u, "ended: exit code 3221225477 after 75 s.", true}));

// A name outside the code page is logged in the log's one form for task
// texts (<U+00FA>), the same in the launch's, the end's and the stop's lines.
TEST_F(RunFollowing, AnEndAndAStopNameTheTaskAsItsLaunchLineDoes) {
  Load("<?xml version='1.0' encoding='UTF-8'?><zarntab version='1.1'><task name='M\xC3\xBAsica'>"
       "<command>t.bat</command><minute>0</minute></task></zarntab>");
  Start();
  RunTo(WallAt(12, 0, 10));
  ASSERT_EQ(1u, system.runs.InProgress());
  manager->ExecuteByHand(Task(), true);
  system.runs.End(system.runs.started[0].id, 3);
  ASSERT_TRUE(manager->StopRun(Task()));
  system.runs.EndStopped();
  const std::string name = "M<U+00FA>sica";
  EXPECT_EQ((std::vector<std::string>{kLaunched, kLaunched, "ended: exit code 3 after S s.", "stopped: by the user.",
                                      "ended: exit code 1 after S s."}),
            TaskLines(name, true));
}

struct UnfollowedCase {
  const char* name;
  bool givesProcess;
  std::int32_t result;
  TRunOutcome outcome;
};

void PrintTo(const UnfollowedCase& c, std::ostream* out) { *out << c.name; }

class UnfollowedLaunch : public RunFollowing,
                         public ::testing::WithParamInterface<UnfollowedCase> {};

// The shell started no process (a document in a program already open) or
// refused the launch: nothing is followed, nothing ends, nothing holds the
// next launch back.
TEST_P(UnfollowedLaunch, IsNotFollowed) {
  const UnfollowedCase& c = GetParam();
  system.runs.givesProcess = [&](const std::string&) { return c.givesProcess; };
  system.launchResult = [&](const testing::Launch&) { return c.result; };
  Load(OneTask("0", "<ifrunning>skip</ifrunning>"));
  manager->ExecuteByHand(Task());
  manager->ExecuteByHand(Task());
  EXPECT_EQ(2u, system.launches.size());
  EXPECT_EQ(c.outcome, Task().LastResult().outcome);
  EXPECT_EQ(kNotFollowed, Task().LastRunId());
  EXPECT_EQ(0u, manager->Runs().RunCount());
  EXPECT_FALSE(manager->HasRunInProgress(Task()));
  EXPECT_EQ(2, Task().RunCount());
  const std::vector<std::string> lines = TaskLines();
  EXPECT_EQ(2u, lines.size());
  for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find("ended:")) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Launches, UnfollowedLaunch,
    ::testing::Values(UnfollowedCase{"no process", false, 42, TRunOutcome::roNotFollowed},
                      UnfollowedCase{"refused", true, 2, TRunOutcome::roLaunchFailed}),
    [](const ::testing::TestParamInfo<UnfollowedCase>& info) {
      return info.param.givesProcess ? std::string("Refused") : std::string("NoProcess");
    });

struct IfRunningCase {
  const char* rule;
  std::size_t launches;
  std::vector<std::string> lines;
};

void PrintTo(const IfRunningCase& c, std::ostream* out) { *out << c.rule; }

const std::string kSkipped = "skipped: still running since <start>.";
const std::string kEndedS = "ended: exit code 0 after S s.";
const std::string kStoppedEnd = "ended: exit code 1 after S s.";

// A task due every minute whose first run, started at 12:00, lasts until
// 12:03:30; a stopped run ends at once after its minute's check.
class IfRunningOverMinutes : public RunFollowing,
                             public ::testing::WithParamInterface<IfRunningCase> {};

TEST_P(IfRunningOverMinutes, EachRuleLaunchesSkipsQueuesOrStops) {
  const IfRunningCase& c = GetParam();
  Load(OneTask("*", std::string("<ifrunning>") + c.rule + "</ifrunning>"));
  Start();
  RunTo(WallAt(12, 0, 10));
  const std::string start = system.DateTimeText(Task().LastRun());
  for (int minute = 1; minute <= 3; ++minute) {
    RunTo(WallAt(12, minute, 10));
    system.runs.EndStopped();
  }
  RunTo(WallAt(12, 3, 30));
  system.runs.End(Oldest(), 0);
  RunTo(WallAt(12, 4, 10));
  system.runs.EndStopped();

  EXPECT_EQ(c.launches, system.launches.size());
  std::vector<std::string> expected = c.lines;
  for (std::string& line : expected) {
    if (const auto at = line.find("<start>"); at != std::string::npos) line.replace(at, 7, start);
  }
  EXPECT_EQ(expected, TaskLines("t", true));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IfRunningOverMinutes,
    ::testing::Values(
        IfRunningCase{
            "parallel", 5, {kLaunched, kLaunched, kLaunched, kLaunched, kEndedS, kLaunched}},
        IfRunningCase{"", 5, {kLaunched, kLaunched, kLaunched, kLaunched, kEndedS, kLaunched}},
        IfRunningCase{"skip", 2, {kLaunched, kSkipped, kSkipped, kSkipped, kEndedS, kLaunched}},
        IfRunningCase{
            " Queue ",
            2,
            {kLaunched, std::string(kQueuedText), std::string(kSkippedQueueFullText),
             std::string(kSkippedQueueFullText), kEndedS, kLaunched, std::string(kQueuedText)}},
        IfRunningCase{
            "STOP",
            5,
            {kLaunched, std::string(kStoppedNewRunDueText), kLaunched, kStoppedEnd,
             std::string(kStoppedNewRunDueText), kLaunched, kStoppedEnd,
             std::string(kStoppedNewRunDueText), kLaunched, kStoppedEnd, kEndedS, kLaunched}}),
    [](const ::testing::TestParamInfo<IfRunningCase>& info) {
      std::string name;
      for (const char ch : std::string(info.param.rule)) {
        if (std::isalpha(static_cast<unsigned char>(ch))) name += ch;
      }
      return name.empty() ? std::string("empty") : name;
    });

// A run by hand follows the rule, except that skip asks first.
TEST_F(RunFollowing, ARunByHandAsksWhereSkipWouldSkip) {
  Load(OneTask("0", "<ifrunning>skip</ifrunning>"));
  EXPECT_EQ(TDueAction::daLaunch, manager->RunByHandDecision(Task()));
  manager->ExecuteByHand(Task());
  EXPECT_EQ(TDueAction::daAsk, manager->RunByHandDecision(Task()));
  const std::string start = system.DateTimeText(Task().LastRun());
  manager->ExecuteByHand(Task());  // the user said no
  EXPECT_EQ(1u, system.launches.size());
  manager->ExecuteByHand(Task(), true);  // the user said yes
  EXPECT_EQ(2u, system.launches.size());
  EXPECT_EQ((std::vector<std::string>{kLaunched, "skipped: still running since " + start + ".",
                                      kLaunched}),
            TaskLines());
  EXPECT_EQ(&Task(), manager->GetLastTask());
}

struct LimitCase {
  TStopOutcome outcome;
  std::string line;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.line; }

class TimeLimit : public RunFollowing, public ::testing::WithParamInterface<LimitCase> {};

// The limit is counted from the run's start; the timer aimed at it stops
// the run within a second, whether or not the scheduler runs.
TEST_P(TimeLimit, StopsTheRunAtItsMinute) {
  const LimitCase& c = GetParam();
  system.runs.stopOutcome = c.outcome;
  Load(OneTask("0", "<timelimit>2</timelimit>"));
  Start();
  RunTo(WallAt(12, 0, 10));
  const std::int64_t deadline = ToMilliseconds(Task().LastRun()) + 2 * kMsPerMinute;
  manager->SetEnabled(false);  // the limit holds without the scheduler
  RunTo(deadline - 1);
  EXPECT_TRUE(system.runs.stops.empty());
  RunTo(deadline + kSecond);
  ASSERT_EQ(1u, system.runs.stops.size());
  EXPECT_EQ((std::vector<std::string>{kLaunched, c.line}), TaskLines());
  RunTo(deadline + 3 * kSecond);
  system.runs.EndStopped();
  EXPECT_EQ("ended: exit code 1 after 123 s.", TaskLines().back());
  EXPECT_EQ(TRunOutcome::roStopped, Task().LastResult().outcome);
  system.RunFor(3 * kSecond);
  ASSERT_EQ(1u, Messages(WM_RUNS_FAILED));
  ASSERT_TRUE(manager->LastRunFailures().at(0).ended.has_value());
  EXPECT_EQ(TStopCause::scTimeLimit, manager->LastRunFailures()[0].ended->stopCause);
  system.RunFor(5 * kMsPerMinute);
  EXPECT_EQ(1u, system.runs.stops.size());
}

INSTANTIATE_TEST_SUITE_P(
    Stops, TimeLimit,
    ::testing::Values(LimitCase{TStopOutcome::soTree, "stopped: ran longer than 2 min."},
                      LimitCase{TStopOutcome::soProcessOnly, "stopped: ran longer than 2 min." +
                                                                 std::string(kProcessAloneSuffix)}),
    [](const ::testing::TestParamInfo<LimitCase>& info) {
      return info.param.outcome == TStopOutcome::soTree ? std::string("Tree")
                                                        : std::string("ProcessOnly");
    });

// The user's stop ends every run of the task; it is no failure.
TEST_F(RunFollowing, TheUsersStopEndsTheTasksRuns) {
  Load(OneTask("0", ""));
  manager->ExecuteByHand(Task());
  manager->ExecuteByHand(Task());
  EXPECT_TRUE(manager->StopRun(Task()));
  EXPECT_EQ(2u, system.runs.stops.size());
  EXPECT_FALSE(manager->StopRun(Task())) << "a run being ended is ended once";
  system.runs.EndStopped();
  EXPECT_FALSE(manager->HasRunInProgress(Task()));
  EXPECT_EQ((std::vector<std::string>{kLaunched, kLaunched, std::string(kStoppedByUserText),
                                      std::string(kStoppedByUserText), kStoppedEnd, kStoppedEnd}),
            TaskLines("t", true));
  system.RunFor(3 * kSecond);
  EXPECT_EQ(0u, Messages(WM_RUNS_FAILED));
  EXPECT_EQ(TRunOutcome::roStopped, Task().LastResult().outcome);
}

// Values that read as something else say so, as every value does.
TEST_F(RunFollowing, MisreadValuesAreLoggedAndNoted) {
  Load(OneTask("0", "<ifrunning>wait</ifrunning><timelimit>0</timelimit>"));
  const std::vector<std::string> log = Log();
  const std::string ifRunning =
      "ifrunning \"wait\" is read as \"parallel\" (not parallel, skip, queue or stop)";
  const std::string timeLimit =
      "timelimit \"0\" is read as no limit (not whole minutes from 1 to 43200)";
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "task:t " + ifRunning));
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "task:t " + timeLimit));
  EXPECT_EQ(ifRunning + "; " + timeLimit, TaskFieldNote(Task()));
  EXPECT_EQ(TIfRunning::irParallel, Task().IfRunning());
  EXPECT_FALSE(Task().TimeLimit().has_value());
}

// A reload and a save from the dialog during a run: the new list's task of
// the same name still follows it, is still held back by it, keeps its end,
// and its new time limit counts from the run's start.
TEST_F(RunFollowing, ARunOutlivesAReloadAndASave) {
  Load(OneTask("*", "<ifrunning>skip</ifrunning><timelimit>30</timelimit>"));
  Start();
  RunTo(WallAt(12, 0, 10));
  const TDateTime start = Task().LastRun();
  const std::string since = "skipped: still running since " + system.DateTimeText(start) + ".";
  system.PutFile(kSchedule, OneTask("*", "<ifrunning>skip</ifrunning><timelimit>20</timelimit>"),
                 EncodeDateTime({2024, 5, 1, 12, 0, 30, 0}));
  RunTo(WallAt(12, 1, 10));
  EXPECT_EQ(TRunOutcome::roRunning, Task().LastResult().outcome);
  EXPECT_EQ(start, Task().LastResult().start);
  EXPECT_TRUE(manager->HasRunInProgress(Task()));

  TTaskEdit edit;
  edit.taskIndex = 0;
  edit.texts = Task().Texts();
  edit.texts.timeLimit = "5";
  manager->SaveTaskEdit(edit);
  EXPECT_EQ("5", Task().Texts().timeLimit);
  EXPECT_EQ(TRunOutcome::roRunning, Task().LastResult().outcome);
  RunTo(WallAt(12, 2, 10));
  EXPECT_EQ(1u, system.launches.size());
  EXPECT_EQ((std::vector<std::string>{kLaunched, since, since}), TaskLines());

  // Five minutes from its start, not from the save.
  RunTo(ToMilliseconds(start) + 5 * kMsPerMinute + 3 * kSecond);
  EXPECT_EQ(1u, system.runs.stops.size());
  system.runs.EndStopped();
  EXPECT_EQ(TRunOutcome::roStopped, Task().LastResult().outcome);
  EXPECT_EQ(1u, Task().LastResult().exitCode);
  EXPECT_FALSE(manager->HasRunInProgress(Task()));
}

// Closing ends nothing and waits for nothing: one line per task still
// running; the runs' later ends reach nothing.
TEST_F(RunFollowing, AManagerFreedWithRunsInProgressTouchesNothingAfterwards) {
  Load(
      "<zarntab version='1.1'><task name='a'><command>a.bat</command></task>"
      "<task name='b'><command>b.bat</command></task><task "
      "name='c'><command>c.bat</command></task></zarntab>");
  manager->ExecuteByHand(*manager->Tasks()[0]);
  manager->ExecuteByHand(*manager->Tasks()[0]);
  manager->ExecuteByHand(*manager->Tasks()[1]);
  manager->ExecuteByHand(*manager->Tasks()[2]);
  system.runs.End(system.runs.started[3].id, 0);
  manager->SetEnabled(true);
  manager->SetEnabled(false);
  EXPECT_TRUE(system.runs.stops.empty()) << "stopping the scheduler ends nothing";
  owned.reset();
  const std::vector<std::string> log = Log();
  EXPECT_EQ("a\t" + std::string(kStillRunningAtExitText), log[log.size() - 2]);
  EXPECT_EQ("b\t" + std::string(kStillRunningAtExitText), log.back());
  EXPECT_TRUE(system.runs.stops.empty());
  const std::size_t messages = system.ownerMessages.size();
  system.runs.End(system.runs.started[0].id, 3);
  system.RunFor(kMsPerMinute);
  EXPECT_EQ(log, Log());
  EXPECT_EQ(messages, system.ownerMessages.size());
  EXPECT_EQ(2u, system.runs.InProgress());
}

// The owner lets the manager go while it tells of a run's end: it goes when
// that end is told, saying what still runs, and the next end reaches
// nothing.
TEST_F(RunFollowing, AManagerFreedInARunsEndGoesWhenTheEndIsTold) {
  Load(OneTask("0", ""));
  manager->ExecuteByHand(Task());
  manager->ExecuteByHand(Task());
  system.onOwnerMessage = [this](std::uint32_t message) {
    if (message == WM_TASKS_UPDATED) owned.reset();
  };
  system.runs.End(system.runs.started[0].id, 0);
  system.onOwnerMessage = nullptr;
  EXPECT_EQ(nullptr, owned.get());
  const std::vector<std::string> log = Log();
  EXPECT_EQ("t\t" + std::string(kStillRunningAtExitText), log.back());
  system.runs.End(system.runs.started[1].id, 0);
  EXPECT_EQ(log, Log());
}

// Failures are told at most once a minute, a few seconds after the first,
// naming the first and counting them all.
TEST_F(RunFollowing, RunFailuresAreToldAtMostOnceAMinute) {
  Load(
      "<zarntab version='1.1'><task name='a'><command>a.bat</command></task>"
      "<task name='b'><command>b.bat</command></task></zarntab>");
  for (int i = 0; i < 3; ++i) manager->ExecuteByHand(*manager->Tasks()[i % 2]);
  for (const testing::FakeRun& run : std::vector<testing::FakeRun>(system.runs.started)) {
    system.runs.End(run.id, 1);
  }
  EXPECT_EQ(0u, Messages(WM_RUNS_FAILED));
  system.RunFor(3 * kSecond);
  ASSERT_EQ(1u, Messages(WM_RUNS_FAILED));
  ASSERT_EQ(3u, manager->LastRunFailures().size());
  EXPECT_EQ("a", manager->LastRunFailures()[0].name);

  manager->ExecuteByHand(*manager->Tasks()[1]);
  system.runs.End(system.runs.started.back().id, 2);
  system.RunFor(50 * kSecond);
  EXPECT_EQ(1u, Messages(WM_RUNS_FAILED));
  system.RunFor(10 * kSecond);
  ASSERT_EQ(2u, Messages(WM_RUNS_FAILED));
  ASSERT_EQ(1u, manager->LastRunFailures().size());
  EXPECT_EQ("b", manager->LastRunFailures()[0].name);
}

}  // namespace
}  // namespace zarn
