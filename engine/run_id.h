#pragma once

#include <cstdint>

namespace zarn {

// A run a watcher follows to its end: a number, unique within its watcher,
// that says nothing else. kNotFollowed is no run at all: the shell started
// no process of its own (a document handed to a program already open, a URL,
// a DDE conversation).
enum class TRunId : std::uint64_t {};
inline constexpr TRunId kNotFollowed{};

}  // namespace zarn
