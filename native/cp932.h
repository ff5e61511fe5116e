#pragma once

#include <string>
#include <string_view>

namespace zarn {

// Code page 932 conversions for the native build, which takes the ANSI code
// page to be Shift_JIS as on the Japanese systems the program is made for.
// Characters the target cannot hold become "?".
std::string Utf16ToCp932(std::u16string_view text);
std::string Cp932ToUtf8(std::string_view text);
std::u16string Cp932ToUtf16(std::string_view text);
std::string Utf8ToCp932(std::string_view text);
bool IsCp932LeadByte(unsigned char byte);

}  // namespace zarn
