/*
 * Passes each launch straight to the system's ShellRun and reports it as kNotFollowed, so there is
 * no run for Stop or Forget to act on and no end to tell.
 */
#include "engine/run_watch.h"

#include "engine/system.h"

namespace zarn {
namespace {

class UnfollowingRunWatcher : public IRunWatcher {
 public:
  explicit UnfollowingRunWatcher(ISystem& system) : FSystem(system) {}

  TStartedRun Start(const std::string& file, const std::string& parameters,
                    const std::string& directory, int showCommand) override {
    return {FSystem.ShellRun(file, parameters, directory, showCommand), kNotFollowed};
  }
  TStopOutcome Stop(TRunId) override { return TStopOutcome::soNothing; }
  void Forget(TRunId) override {}

 private:
  // Held by reference, so the system must outlive the watcher.
  ISystem& FSystem;
};

}  // namespace

std::unique_ptr<IRunWatcher> MakeUnfollowingRunWatcher(ISystem& system) {
  return std::make_unique<UnfollowingRunWatcher>(system);
}

}  // namespace zarn
