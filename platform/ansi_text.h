#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarn {

// UTF-16 to the ANSI code page; characters it lacks become its default
// character.
std::string WideToAnsi(std::wstring_view text);

// The system's message for an error code in the ANSI code page, without the
// line break the system ends it with.
std::string SystemErrorText(std::uint32_t code);

}  // namespace zarn
