#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace zarn::wintest {

// The process id run_probe.exe wrote to pidFile, once the file holds its
// whole line; this thread's messages are dispatched meanwhile. None when it
// did not come within the time.
std::optional<DWORD> WrittenProcessId(const std::string& pidFile, DWORD milliseconds);

}  // namespace zarn::wintest
