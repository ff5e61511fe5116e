/*
 * Answers a reader from one document in memory; a launch gets a fixed code, a file replacement an
 * exception, a timer request a timer that never ticks.
 */
#include "engine/quiet_reading_system.h"

#include "engine/errors.h"
#include "engine/inert_timer.h"

namespace zarn {

// Nothing is run from a reading: "file not found", as the checker answers.
std::int32_t QuietReadingSystem::ShellRun(const std::string&, const std::string&, const std::string&,
                                          int) {
  return 2;
}

std::string QuietReadingSystem::LoadFile(const std::string& path) {
  // Both members are references, so the path and the document must outlive this object; another
  // path reads as empty.
  return path == FPath ? FDocument : std::string();
}

void QuietReadingSystem::ReplaceFileContents(const std::string& path, const std::string&,
                                             const std::string&) {
  throw EInOutError(path + ": a reading in memory writes no file");
}

std::unique_ptr<ITimer> QuietReadingSystem::CreateTimer(std::function<void()>) {
  return std::make_unique<InertTimer>();
}

}  // namespace zarn
