/*
 * Checks a watcher that launches without following, and the fake watcher that stands in where runs
 * must be followed. A test starts a run through the watcher, ends it through system.runs and reads
 * what the callback was told. In the fake an end comes only when the test asks for it, so a Stop
 * alone leaves the run in progress. The last tests cover forgotten runs, a watcher freed by its
 * own callback, and an end inside a start.
 */
#include "engine/run_watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

using testing::FakeSystem;

TEST(UnfollowingRunWatcher, LaunchesThroughShellRunAndFollowsNothing) {
  FakeSystem system;
  // By the rule of ShellExecute only a value above 32 means success, so 42 is a launch and 2 a
  // failure.
  system.launchResult = [](const testing::Launch& launch) { return launch.file == "missing" ? 2 : 42; };
  const std::unique_ptr<IRunWatcher> watcher = MakeUnfollowingRunWatcher(system);

  const TStartedRun launched = watcher->Start("backup.bat", "/full", "C:\\work", 5);
  const TStartedRun failed = watcher->Start("missing", "", "", 5);

  EXPECT_EQ(42, launched.resultCode);
  // The run id is kNotFollowed for the good launch and the failed one alike, so only resultCode
  // tells them apart.
  EXPECT_EQ(kNotFollowed, launched.run);
  EXPECT_EQ(2, failed.resultCode);
  EXPECT_EQ(kNotFollowed, failed.run);
  ASSERT_EQ(2u, system.launches.size());
  EXPECT_EQ("backup.bat", system.launches[0].file);
  EXPECT_EQ("/full", system.launches[0].parameters);
  EXPECT_EQ("C:\\work", system.launches[0].directory);
  EXPECT_EQ(5, system.launches[0].showCommand);
  EXPECT_EQ(TStopOutcome::soNothing, watcher->Stop(launched.run));
  EXPECT_TRUE(system.runs.started.empty()) << "the fake's own watcher was not asked";
}

// The fake the engine's tests follow runs with: it must keep the real
// watcher's promises.
class FakeRunsTest : public ::testing::Test {
 protected:
  FakeRunsTest()
      : watcher(system.CreateRunWatcher([this](TRunId run, std::uint32_t code) { told.emplace_back(run, code); })) {}

  // The order of these members matters: the watcher is built last, from a system that already
  // exists, and destroyed first, while the list its callback writes to is still there.
  FakeSystem system;
  std::vector<std::pair<TRunId, std::uint32_t>> told;
  std::unique_ptr<IRunWatcher> watcher;
};

TEST_F(FakeRunsTest, ARunEndsWhenTheTestSaysWithItsExitCode) {
  const TStartedRun first = watcher->Start("a.exe", "", "", 5);
  const TStartedRun second = watcher->Start("b.exe", "", "", 5);
  ASSERT_NE(kNotFollowed, first.run);
  EXPECT_NE(first.run, second.run);
  EXPECT_EQ(42, first.resultCode);
  EXPECT_EQ(2u, system.launches.size()) << "a start is a launch";
  EXPECT_EQ(2u, system.runs.InProgress());

  // The later run ends first, so an end matched by order of start instead of by id would be
  // noticed.
  system.runs.End(second.run, 3);
  EXPECT_EQ((std::vector<std::pair<TRunId, std::uint32_t>>{{second.run, 3}}), told);
  EXPECT_FALSE(system.runs.Run(second.run).inProgress);
  EXPECT_TRUE(system.runs.Run(first.run).inProgress);
  EXPECT_THROW(system.runs.End(second.run, 0), std::logic_error) << "a run ends once";
}

TEST_F(FakeRunsTest, ALaunchWithoutAProcessIsNotFollowed) {
  system.launchResult = [](const testing::Launch& launch) { return launch.file == "missing" ? 2 : 42; };
  // Two different reasons lead to kNotFollowed: "missing" fails to launch, while "notes.txt"
  // launches with 42 but gives no process. Only a.exe gets into runs.started.
  system.runs.givesProcess = [](const std::string& file) { return file != "notes.txt"; };

  EXPECT_EQ(kNotFollowed, watcher->Start("missing", "", "", 5).run);
  EXPECT_EQ(kNotFollowed, watcher->Start("notes.txt", "", "", 5).run);
  EXPECT_NE(kNotFollowed, watcher->Start("a.exe", "", "", 5).run);
  EXPECT_EQ(1u, system.runs.started.size());
}

TEST_F(FakeRunsTest, AStoppedRunEndsWithTheStopsExitCodeWhenTheTestSays) {
  const TRunId run = watcher->Start("a.exe", "", "", 5).run;
  EXPECT_EQ(TStopOutcome::soTree, watcher->Stop(run));
  EXPECT_TRUE(told.empty()) << "never told inside Stop";
  EXPECT_TRUE(system.runs.Run(run).stopped);

  // This delivers the end that Stop left pending, with kStopExitCode as the exit code.
  system.runs.EndStopped();
  EXPECT_EQ((std::vector<std::pair<TRunId, std::uint32_t>>{{run, kStopExitCode}}), told);
  EXPECT_EQ(TStopOutcome::soNothing, watcher->Stop(run)) << "an ended run";
  EXPECT_EQ(TStopOutcome::soNothing, watcher->Stop(TRunId{99})) << "an unknown run";
  // The fake notes each id it is asked to stop, including the two calls that answered soNothing.
  EXPECT_EQ((std::vector<TRunId>{run, run, TRunId{99}}), system.runs.stops);
}

TEST_F(FakeRunsTest, WhatTheStopAnswersIsTheTests) {
  const TRunId run = watcher->Start("a.exe", "", "", 5).run;
  // An answer of soNothing leaves the run unmarked, so it can be stopped again; soProcessOnly
  // already counts as a stop.
  system.runs.stopOutcome = TStopOutcome::soNothing;
  EXPECT_EQ(TStopOutcome::soNothing, watcher->Stop(run));
  EXPECT_FALSE(system.runs.Run(run).stopped);
  system.runs.stopOutcome = TStopOutcome::soProcessOnly;
  EXPECT_EQ(TStopOutcome::soProcessOnly, watcher->Stop(run));
  EXPECT_TRUE(system.runs.Run(run).stopped);
}

TEST_F(FakeRunsTest, NoEndIsToldOfAForgottenRunOrByAWatcherThatIsGone) {
  const TRunId forgotten = watcher->Start("a.exe", "", "", 5).run;
  const TRunId orphan = watcher->Start("b.exe", "", "", 5).run;
  // Forget silences one run and freeing the watcher silences the rest. Both ends are still
  // accepted and take their runs out of InProgress; just the callback is left out.
  watcher->Forget(forgotten);
  system.runs.End(forgotten, 0);
  watcher.reset();
  system.runs.End(orphan, 0);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(0u, system.runs.InProgress());
}

TEST_F(FakeRunsTest, AnEndsHandlerMayFreeTheWatcherAndAFailingOneIsShown) {
  // The callback frees the watcher that is calling it and then throws. The fake must therefore not
  // touch the watcher after the call, and must catch the exception: its text goes to shownErrors
  // instead of leaving End.
  watcher = system.CreateRunWatcher([this](TRunId, std::uint32_t) {
    watcher.reset();
    throw std::runtime_error("the log cannot be written");
  });
  system.runs.End(watcher->Start("a.exe", "", "", 5).run, 1);
  EXPECT_EQ(nullptr, watcher);
  EXPECT_EQ(std::vector<std::string>{"the log cannot be written"}, system.shownErrors);
}

TEST_F(FakeRunsTest, AnEndInsideAStartIsAMistakeOfTheTest) {
  const TRunId run = watcher->Start("a.exe", "", "", 5).run;
  // launchResult is called during Start, so End runs while the second Start is still under way.
  // The logic_error leaves through that Start, and the first run's end is not told.
  system.launchResult = [&](const testing::Launch&) {
    system.runs.End(run, 0);
    return 42;
  };
  EXPECT_THROW(watcher->Start("b.exe", "", "", 5), std::logic_error);
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace zarn
