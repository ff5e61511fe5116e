#pragma once

#include <string>
#include <vector>

namespace zarn {

// The arguments of a command line as the C runtime splits it (quotes, and
// backslashes before quotes), the program's own first; none when the system
// cannot split it.
std::vector<std::wstring> CommandLineArguments(const std::wstring& commandLine);
// This process's own, wide, so that names the ANSI code page cannot hold
// come through.
std::vector<std::wstring> OwnCommandLineArguments();

}  // namespace zarn
