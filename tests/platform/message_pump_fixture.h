#pragma once

#include <windows.h>

#include <functional>

namespace zarn::wintest {

// Dispatches this thread's messages until condition holds or the time is up;
// true when it held.
bool PumpMessagesUntil(const std::function<bool()>& condition, DWORD milliseconds);
// Dispatches this thread's messages for the given time.
void PumpMessagesFor(DWORD milliseconds);

}  // namespace zarn::wintest
