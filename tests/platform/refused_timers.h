#pragma once

#include <windows.h>

#include "platform/win32_timer.h"

namespace zarn::wintest {

// The system refuses every timer while it lives, as SetTimer does when it
// runs out of resources.
class RefusedTimers {
 public:
  RefusedTimers()
      : FPrevious(SetArmTimerHook([this](HWND, UINT_PTR, UINT) -> UINT_PTR {
          ++calls;
          SetLastError(ERROR_NOT_ENOUGH_MEMORY);
          return 0;
        })) {}
  ~RefusedTimers() { SetArmTimerHook(FPrevious); }
  RefusedTimers(const RefusedTimers&) = delete;
  RefusedTimers& operator=(const RefusedTimers&) = delete;

  int calls = 0;

 private:
  TArmTimerHook FPrevious;
};

}  // namespace zarn::wintest
