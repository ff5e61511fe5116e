#pragma once

#include <cstddef>
#include <string_view>

#include "engine/text_utils.h"

namespace zarn {

// zarn.exe's switches: the window reads them from its command line, the
// logon entry writes them.
inline constexpr std::string_view kAutoStartSwitch = "--auto-start";
inline constexpr std::string_view kHiddenSwitch = "--hidden";

// A switch is read in any letter case.
constexpr bool IsSwitch(std::string_view parameter, std::string_view switchName) {
  if (parameter.size() != switchName.size()) return false;
  for (std::size_t i = 0; i < parameter.size(); ++i) {
    if (AsciiUpper(parameter[i]) != AsciiUpper(switchName[i])) return false;
  }
  return true;
}

}  // namespace zarn
