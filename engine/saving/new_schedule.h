#pragma once

#include <string>

namespace zarn {

// The bytes of a new schedule file: UTF-8 with its declaration, a root of the
// current format version and no task, in CR LF lines.
std::string NewScheduleBytes();

}  // namespace zarn
