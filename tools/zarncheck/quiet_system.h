#pragma once

#include <memory>
#include <string>

#include "engine/system.h"

namespace zarn::check {

// The system as the checker sees it: files are read like the scheduler reads
// them, but the reading's log lines go nowhere, no directory is made, nothing
// is launched and no timer ever fires. Only --fix writes, the schedule file
// as a save replaces it.
class QuietSystem : public ISystem {
 public:
  void ForceDirectories(const std::string&) override {}
  void AppendToFile(const std::string&, const std::string&) override {}
  // Never called: the checker runs no task. Reports "file not found" rather
  // than launching anything.
  std::int32_t ShellRun(const std::string&, const std::string&, const std::string&, int) override {
    return 2;
  }
  std::unique_ptr<ITimer> CreateTimer(std::function<void()> onTick) override;
  std::unique_ptr<IEventLogWriter> CreateEventLogWriter() override { return nullptr; }
  void SendToOwner(std::uint32_t) override {}
};

// The quiet system of this platform.
std::unique_ptr<ISystem> CreateQuietSystem();

}  // namespace zarn::check
