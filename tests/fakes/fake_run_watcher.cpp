/*
 * Plays process watching for tests. A launch goes through the system's ShellRun, and one that
 * gives a process gets a number and an entry in FakeRuns, which belongs to the system and so
 * outlives the watcher. The watcher itself holds just the numbers it still follows. A test ends a
 * run through FakeRuns::End, which looks for the watcher following it and has that one call its
 * handler.
 */
#include "tests/fakes/fake_run_watcher.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "base/scope_exit.h"
#include "engine/shell_result.h"
#include "tests/fakes/fake_system.h"

namespace zarn::testing {

class FakeRunWatcher : public IRunWatcher {
 public:
  FakeRunWatcher(FakeSystem& system, TRunEnded onEnded)
      : system_(system), onEnded_(std::move(onEnded)) {
    // A raw pointer to this watcher: the destructor takes it out again, so the system must outlive
    // its watchers.
    system_.runs.watchers_.push_back(this);
  }
  ~FakeRunWatcher() override {
    auto& watchers = system_.runs.watchers_;
    watchers.erase(std::remove(watchers.begin(), watchers.end(), this), watchers.end());
  }

  TStartedRun Start(const std::string& file, const std::string& parameters,
                    const std::string& directory, int showCommand) override {
    const auto call = EnterCall();
    FakeRuns& runs = system_.runs;
    const std::int32_t result = system_.ShellRun(file, parameters, directory, showCommand);
    // Both cases pass on the launch's own result, use up no number and leave no entry in started.
    if (!ShellSucceeded(result) || (runs.givesProcess && !runs.givesProcess(file))) {
      return {result, kNotFollowed};
    }
    const TRunId id{++runs.lastId_};
    runs.started.push_back({id, file});
    following_.insert(id);
    return {result, id};
  }

  TStopOutcome Stop(TRunId id) override {
    const auto call = EnterCall();
    FakeRuns& runs = system_.runs;
    runs.stops.push_back(id);
    // The set is asked first because Find throws for a number that was never started; an unknown,
    // forgotten or ended run answers soNothing.
    if (following_.count(id) == 0 || !runs.Find(id).inProgress) return TStopOutcome::soNothing;
    if (runs.stopOutcome != TStopOutcome::soNothing) runs.Find(id).stopped = true;
    return runs.stopOutcome;
  }

  void Forget(TRunId id) override {
    system_.runs.forgotten.push_back(id);
    following_.erase(id);
  }

  bool Follows(TRunId id) const { return following_.count(id) != 0; }
  bool InCall() const { return inCall_ > 0; }

  // A tail call, as the real watcher's: the handler may free this watcher.
  void Tell(TRunId id, std::uint32_t exitCode) {
    // Whatever is needed once the handler has begun is a local: the handler runs from a copy, and
    // the catch block reaches the system without going through this watcher.
    following_.erase(id);
    FakeSystem& system = system_;
    const TRunEnded onEnded = onEnded_;
    try {
      onEnded(id, exitCode);
    } catch (const std::exception& error) {
      system.shownErrors.push_back(error.what());
    }
  }

 private:
  // Counts the call until the returned guard leaves the caller's scope. FakeRuns::End can then
  // notice that it was called from within a launchResult or givesProcess callback.
  [[nodiscard]] ScopeExit<std::function<void()>> EnterCall() {
    ++inCall_;
    return ScopeExit<std::function<void()>>([this] { --inCall_; });
  }

  FakeSystem& system_;
  TRunEnded onEnded_;
  std::set<TRunId> following_;
  int inCall_ = 0;
};

void FakeRuns::End(TRunId id, std::uint32_t exitCode) {
  FakeRun& run = Find(id);
  if (!run.inProgress) throw std::logic_error("the fake run has already ended");
  const auto watcher = std::find_if(watchers_.begin(), watchers_.end(),
                                    [id](const FakeRunWatcher* each) { return each->Follows(id); });
  if (watcher != watchers_.end() && (*watcher)->InCall()) {
    throw std::logic_error("a watcher never tells an end inside Start or Stop");
  }
  // Cleared before the handler runs, so the handler sees the run as ended. The run reference is
  // not used after Tell: a start in the handler can make the vector move its entries.
  run.inProgress = false;
  if (watcher != watchers_.end()) (*watcher)->Tell(id, exitCode);
}

void FakeRuns::EndStopped() {
  // The numbers are collected first, since handlers called by End may start runs and so grow the
  // vector being walked.
  std::vector<TRunId> ending;
  for (const FakeRun& run : started) {
    if (run.inProgress && run.stopped) ending.push_back(run.id);
  }
  for (const TRunId id : ending) End(id, kStopExitCode);
}

const FakeRun& FakeRuns::Run(TRunId id) const {
  const auto found = std::find_if(started.begin(), started.end(),
                                  [id](const FakeRun& run) { return run.id == id; });
  if (found == started.end()) throw std::logic_error("no fake run has this number");
  return *found;
}

FakeRun& FakeRuns::Find(TRunId id) { return const_cast<FakeRun&>(std::as_const(*this).Run(id)); }

std::size_t FakeRuns::InProgress() const {
  return static_cast<std::size_t>(std::count_if(started.begin(), started.end(),
                                                [](const FakeRun& run) { return run.inProgress; }));
}

std::unique_ptr<IRunWatcher> FakeSystem::CreateRunWatcher(TRunEnded onEnded) {
  return std::make_unique<FakeRunWatcher>(*this, std::move(onEnded));
}

}  // namespace zarn::testing
