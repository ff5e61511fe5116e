#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// Lenient UTF-8 to UTF-16: the lead byte alone decides how many bytes follow
// (none below 0xC0, then one to five), continuation bytes are taken as they
// come, a value above U+FFFF becomes a surrogate pair and one above
// 0x7FFFFFFF becomes U+FFFD. No input is an error.
std::u16string Utf8ToUtf16(std::string_view text);

// The offset of the first byte that starts no well-formed UTF-8 sequence: a
// stray continuation byte, a lead byte without its continuation bytes, an
// overlong form, a surrogate or a value beyond U+10FFFF. None when the text
// is well formed.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

}  // namespace zarn
