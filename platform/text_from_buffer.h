#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace zarn {

// A text from a call that fills a buffer, as most path calls do: it answers
// the length it wrote, or for a buffer too small either the size it needs
// (GetFullPathNameW) or the buffer's own size (GetModuleFileNameA); 0 is a
// failure. None when the call fails or never fits.
template <typename Char, typename Call>
std::optional<std::basic_string<Char>> TextFromBuffer(Call call) {
  std::basic_string<Char> text(MAX_PATH + 1, Char{});
  // A path is at most 32,767 characters: eight doublings are more than enough.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
    if (length == 0) return std::nullopt;
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(std::max<std::size_t>(std::size_t{length} + 1, text.size() * 2));
  }
  return std::nullopt;
}

}  // namespace zarn
