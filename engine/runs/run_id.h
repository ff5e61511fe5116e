#pragma once

#include <cstdint>

namespace zarn {

// A run the system follows to its end; 0 when the shell started no process
// of its own (a document handed to a program already open, a URL, DDE).
using TRunId = std::uint64_t;
inline constexpr TRunId kRunNotFollowed = 0;

}  // namespace zarn
