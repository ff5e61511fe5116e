#pragma once

#include <cstdint>
#include <string>

#include "platform/win32_handle.h"

namespace zarn {

// A launch through the shell: its result (above 32 is a launch, 32 or less
// the shell's error code) and the process it started, none when it started
// none of its own (a document handed to a program already open, a URL, DDE)
// or when ShellRunHook took the launch.
struct TShellLaunch {
  std::int32_t resultCode = 0;
  UniqueKernelObject process;
};

// Opens file as ShellRun does, owned by the application window, with the
// default verb of its type, and keeps the process the shell started. The
// texts are a task's (UTF-8, see engine/task_text.h), launched in full. While
// ShellRunHook is set, the hook takes the launch and no process is given.
TShellLaunch ShellLaunch(const std::string& file, const std::string& parameters,
                         const std::string& directory, int showCommand);

}  // namespace zarn
