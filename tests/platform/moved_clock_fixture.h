#pragma once

#include <cstdint>

#include "base/process_hook.h"
#include "platform/local_clock.h"

namespace zarn::wintest {

// While it lives, the local clock the program reads shows `second` of its
// minute from the moment it is made (moved ahead by less than a minute) and
// runs on in real time; Forward moves it on at once, so that a test reaches
// the next minute or a time limit without waiting for it.
class MovedClock {
 public:
  explicit MovedClock(int second);
  MovedClock(const MovedClock&) = delete;
  MovedClock& operator=(const MovedClock&) = delete;

  void Forward(int seconds) { FShiftTicks += std::int64_t{seconds} * kFileTimeTicksPerSecond; }

 private:
  std::int64_t FShiftTicks = 0;
  THookInstall<TLocalTimeSignature> FInstall;
};

}  // namespace zarn::wintest
