#pragma once

#include <cstdint>
#include <string>

#include "base/process_hook.h"
#include "engine/date_time.h"

namespace zarn {

// Opens file through the shell with the default verb of its type, owned by
// the application window, and returns at once with the shell's result:
// above 32 is a launch, 32 or less the shell's error code.
std::int32_t ShellRun(const std::string& file, const std::string& parameters,
                      const std::string& directory, int showCommand);

// While set, ShellRun hands each launch to it instead of the shell and
// returns its result: tests see the launch and can do what the shell's own
// message loop may do meanwhile.
using TShellRunSignature = std::int32_t(const std::string& file, const std::string& parameters,
                                        const std::string& directory, int showCommand);
TProcessHook<TShellRunSignature>& ShellRunHook();

// The executable's directory with a trailing backslash.
std::string GetAppDir();
// The user's temporary directory with a trailing backslash. Throws Exception
// when the system cannot tell it.
std::string GetTempDir();
// Creates an empty file "_XXXX.tmp" with a unique name in GetTempDir() and
// returns its path. Throws Exception with the system's reason when it cannot.
std::string GetTempFile();

// The executable the shell associates with files of extension (given
// without its dot). Throws Exception when there is none. Leaves no file
// behind.
std::string FindAssociatedApp(const std::string& extension);
// The program associated with ".htm".
std::string GetBrowser();

// Last-write time of the first directory entry (file or directory) matching
// path, in local time to two seconds; 0 when there is none.
TDateTime FileModifiedTime(const std::string& path);

}  // namespace zarn
