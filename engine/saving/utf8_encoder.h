#pragma once

#include <string>
#include <string_view>

namespace zarn {

// UTF-16 to UTF-8. A surrogate pair becomes one four-byte character; a lone
// surrogate is written as its own three bytes, which reads back as itself.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace zarn
