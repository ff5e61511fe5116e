#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/calendar/next_run.h"

namespace zarn::check {

inline constexpr const char* kUsage =
    "usage: zarncheck [--from YYYY-MM-DDTHH:MM] [--next N] FILE\n"
    "       zarncheck --explain FILE\n"
    "       zarncheck --fix FILE";
// Enough for any look ahead, small enough that 10,000 tasks stay printable.
inline constexpr std::size_t kMaxRuns = 1000;

struct Options {
  std::optional<CalendarMinute> from;  // none: now
  std::size_t next = 1;
  bool explain = false;  // the schedule of each task in words instead of its runs
  bool fix = false;      // every rewrite of cron's shorthand written into the file
  std::string file;  // as given on the command line
};

// The options, or what is wrong with the arguments (the program's name left
// out).
std::variant<Options, std::string> ParseArguments(const std::vector<std::string>& arguments);

// "YYYY-MM-DDTHH:MM" of an existing minute of years 0001 to 9999.
std::optional<CalendarMinute> ParseMinute(const std::string& text);

}  // namespace zarn::check
