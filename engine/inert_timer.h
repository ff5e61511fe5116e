#pragma once

#include "engine/system.h"

namespace zarn {

// A timer that keeps the manager's settings and never ticks: for systems that
// read schedules without running them.
class InertTimer : public ITimer {
 public:
  void SetInterval(std::uint32_t milliseconds) override { FInterval = milliseconds; }
  std::uint32_t Interval() const override { return FInterval; }
  void SetEnabled(bool enabled) override { FEnabled = enabled; }
  bool Enabled() const override { return FEnabled; }

 private:
  std::uint32_t FInterval = 0;
  bool FEnabled = false;
};

}  // namespace zarn
