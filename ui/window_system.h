#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "base/scope_exit.h"
#include "platform/win32_system.h"

namespace zarn {

// The window's system: the real one, which also tells whether the manager is
// being told a run's end. The WM_TASKS_UPDATED of an end may then wait for the
// ends already queued behind it, so that many ends at once refill the list once.
class TWindowSystem : public Win32System {
 public:
  bool TellingRunEnd() const { return FTellingRunEnds > 0; }

  std::unique_ptr<IRunWatcher> CreateRunWatcher(TRunEnded onEnded) override {
    return Win32System::CreateRunWatcher([this, onEnded = std::move(onEnded)](TRunId run, std::uint32_t exitCode) {
      // The handler may free the watcher and this function object with it.
      TWindowSystem& system = *this;
      const TRunEnded tell = onEnded;
      ++system.FTellingRunEnds;
      const ScopeExit told([&system] { --system.FTellingRunEnds; });
      tell(run, exitCode);
    });
  }

 private:
  int FTellingRunEnds = 0;
};

}  // namespace zarn
