#include "tools/zarncheck/quiet_system.h"

namespace zarn::check {
namespace {

// Holds the manager's settings and never ticks.
class InertTimer : public ITimer {
 public:
  void SetInterval(std::uint32_t milliseconds) override { interval_ = milliseconds; }
  std::uint32_t Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Enabled() const override { return enabled_; }

 private:
  std::uint32_t interval_ = 0;
  bool enabled_ = false;
};

}  // namespace

std::unique_ptr<ITimer> QuietSystem::CreateTimer(std::function<void()>) {
  return std::make_unique<InertTimer>();
}

}  // namespace zarn::check
