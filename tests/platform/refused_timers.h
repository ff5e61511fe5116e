#pragma once

#include <windows.h>

#include "platform/win32_timer.h"

namespace zarn::wintest {

// The system refuses every timer while it lives, as SetTimer does when it
// runs out of resources.
class RefusedTimers {
 public:
  RefusedTimers()
      : FRefusing(InstallHook(ArmTimerHook(), [this](HWND, UINT_PTR, UINT) -> UINT_PTR {
          ++calls;
          SetLastError(ERROR_NOT_ENOUGH_MEMORY);
          return 0;
        })) {}
  RefusedTimers(const RefusedTimers&) = delete;
  RefusedTimers& operator=(const RefusedTimers&) = delete;

  int calls = 0;

 private:
  THookInstall<TArmTimerSignature> FRefusing;
};

}  // namespace zarn::wintest
