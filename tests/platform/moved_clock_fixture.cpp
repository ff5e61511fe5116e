/*
 * Hooks the local clock so that each reading is the real time plus a shift in ticks.
 */
#include "tests/platform/moved_clock_fixture.h"

#include <windows.h>

namespace zarn::wintest {

MovedClock::MovedClock(int second)
    : FInstall(InstallHook(LocalTimeHook(), [this](SYSTEMTIME& now) {
        SYSTEMTIME moment{};
        GetLocalTime(&moment);
        FILETIME file{};
        SystemTimeToFileTime(&moment, &file);
        file = FileTimeOfTicks(TicksOf(file) + FShiftTicks);
        FileTimeToSystemTime(&file, &now);
      })) {
  SYSTEMTIME real{};
  GetLocalTime(&real);
  // Second 5 wanted at 50.3 s: 15 ahead, less 300 ms, shifts by 14.7 s.
  const int ahead = (second - real.wSecond + 60) % 60;
  FShiftTicks =
      (std::int64_t{ahead} * 1000 - real.wMilliseconds) * (kFileTimeTicksPerSecond / 1000);
}

}  // namespace zarn::wintest
