#pragma once

#include <string>

#include "engine/errors.h"
#include "engine/format.h"
#include "engine/system.h"

namespace zarn {

namespace refusal_detail {
inline const char* CText(const std::string& text) { return text.c_str(); }
inline const char* CText(const char* text) { return text; }
}  // namespace refusal_detail

// Refuses what the user asked: throws Exception with the Japanese message
// format in the ANSI code page, its %s taking the texts (ANSI) in order.
template <typename... Texts>
[[noreturn]] void Refuse(ISystem& system, const char16_t* format, const Texts&... texts) {
  if constexpr (sizeof...(texts) == 0) {
    throw Exception(system.WideToAnsi(format));
  } else {
    throw Exception(Format(system.WideToAnsi(format).c_str(), refusal_detail::CText(texts)...));
  }
}

}  // namespace zarn
