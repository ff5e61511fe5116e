/*
 * Hands out timers that never receive the tick callback, dropped here.
 */
#include "tools/zarncheck/quiet_system.h"

#include "engine/inert_timer.h"

namespace zarn::check {

std::unique_ptr<ITimer> QuietSystem::CreateTimer(std::function<void()>) {
  return std::make_unique<InertTimer>();
}

}  // namespace zarn::check
