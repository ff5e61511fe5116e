#pragma once

#include <windows.h>

namespace zarn::wintest {

// The performance counter in milliseconds, for the timed tools under Wine.
inline double Milliseconds() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace zarn::wintest
