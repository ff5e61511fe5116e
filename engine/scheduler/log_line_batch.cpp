/*
 * Gathers bytes for one path at a time and opens the file only once there is something to write.
 */
#include "engine/scheduler/log_line_batch.h"

#include <utility>

namespace zarn {

void LogLineBatch::Add(const std::string& directory, const std::string& path,
                       std::string_view line) {
  if (path != FPath) {
    Flush();
    FFile.reset();
    FDirectory = directory;
    FPath = path;
  }
  FPending.append(line);
  if (FPending.size() >= kFlushBytes) Flush();
}

void LogLineBatch::Flush() {
  if (FPending.empty()) return;
  // Emptied before the write, so bytes whose append failed are not written again by the next
  // Flush.
  const std::string bytes = std::exchange(FPending, std::string());
  try {
    if (!FFile) {
      FSystem.ForceDirectories(FDirectory);
      FFile = FSystem.OpenForAppending(FPath);
    }
    FFile->Append(bytes);
  } catch (...) {
    FFile.reset();
    throw;
  }
}

}  // namespace zarn
