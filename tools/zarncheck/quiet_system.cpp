#include "tools/zarncheck/quiet_system.h"

#include "engine/errors.h"
#include "engine/inert_timer.h"

namespace zarn::check {

void QuietSystem::ReplaceFileContents(const std::string& path, const std::string&,
                                      const std::string&) {
  throw EInOutError(path + ": zarncheck writes no file");
}

std::unique_ptr<ITimer> QuietSystem::CreateTimer(std::function<void()>) {
  return std::make_unique<InertTimer>();
}

}  // namespace zarn::check
