#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/system.h"

namespace zarn {

// Log lines gathered and written in few appends to one file held open: a
// reading logs a line per task, and a line each would cost an open, a write
// and a close.
class LogLineBatch {
 public:
  explicit LogLineBatch(ISystem& system) : FSystem(system) {}

  // Adds a line for the file path in directory; the lines gathered for
  // another file are written first. Throws EInOutError when a write fails.
  void Add(const std::string& directory, const std::string& path, std::string_view line);
  // Writes what is gathered, making the folder first; throws EInOutError
  // with the system's message, and those lines are dropped then.
  void Flush();

 private:
  static constexpr std::size_t kFlushBytes = 64 * 1024;

  ISystem& FSystem;
  std::unique_ptr<IAppendingFile> FFile;
  std::string FDirectory;
  std::string FPath;
  std::string FPending;
};

}  // namespace zarn
