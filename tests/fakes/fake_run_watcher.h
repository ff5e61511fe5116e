#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/run_watch.h"

namespace zarn::testing {

class FakeRunWatcher;

// A fake process a FakeRunWatcher started.
struct FakeRun {
  TRunId id = kNotFollowed;
  std::string file;
  bool inProgress = true;
  // A stop took it; it is still in progress until the test ends it.
  bool stopped = false;
};

// The runs of a FakeSystem's watchers, which end when the test says. A start
// is the system's ShellRun (recorded in launches, with launchResult's
// answer); a successful one gives a process unless givesProcess says no.
class FakeRuns {
 public:
  // Whether a successful launch of file gives a process; none: every one.
  std::function<bool(const std::string& file)> givesProcess;
  // What a stop of a run in progress answers; soNothing leaves it running.
  TStopOutcome stopOutcome = TStopOutcome::soTree;

  // Every run that gave a process, in start order.
  std::vector<FakeRun> started;
  // Every Stop and every Forget, in order, whatever they found.
  std::vector<TRunId> stops;
  std::vector<TRunId> forgotten;

  // The run's process ends now: its watcher tells at once, as its message
  // loop would, unless it forgot the run or is gone. Throws
  // std::logic_error for a run that is not in progress, or while its watcher
  // is inside Start or Stop (a watcher never tells there).
  void End(TRunId run, std::uint32_t exitCode);
  // Ends every stopped run in progress with kStopExitCode, in start order.
  void EndStopped();

  const FakeRun& Run(TRunId run) const;
  std::size_t InProgress() const;

 private:
  friend class FakeRunWatcher;
  FakeRun& Find(TRunId run);

  std::vector<FakeRunWatcher*> watchers_;
  std::uint64_t lastId_ = 0;
};

}  // namespace zarn::testing
