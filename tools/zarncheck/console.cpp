/*
 * Gathers output in one string and passes it to the platform's writers in large pieces.
 */
#include "tools/zarncheck/console.h"

namespace zarn::check {
namespace {

constexpr size_t kFlushSize = 64 * 1024;

}  // namespace

void Console::Out(std::string_view lines) {
  pending_ += lines;
  // Tested after the append, so one write can exceed kFlushSize.
  if (pending_.size() >= kFlushSize) Flush();
}

void Console::Err(std::string_view lines) {
  Flush();
  WriteErr(std::string(lines));
}

void Console::Flush() {
  if (pending_.empty()) return;
  WriteOut(pending_);
  pending_.clear();
}

}  // namespace zarn::check
