#pragma once

#include <string>

namespace zarn {

// Full path of the running executable, in the ANSI code page.
std::string ExecutablePath();

}  // namespace zarn
