#include "engine/file/utf8_decoder.h"

#include <cstdint>

namespace zarn {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Bytes that follow a lead byte, decided by the lead byte alone.
int FollowingBytes(unsigned char lead) {
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

// What the lead byte's marker bits and the continuation bytes' 0x80 add up
// to, subtracted once instead of masking each byte.
constexpr std::uint32_t kMarkerOffsets[6] = {0x00000000, 0x00003080, 0x000E2080,
                                             0x03C82080, 0xFA082080, 0x82082080};

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    const int following = FollowingBytes(*p);
    if (end - p <= following) {
      // Cut off by the end of the text: one replacement character for what
      // is left, and nothing is read beyond the text.
      out.push_back(kReplacement);
      break;
    }
    // Unsigned arithmetic: unchecked continuation bytes may carry the value
    // past 32 bits, which wraps as the reference conversion does.
    std::uint32_t value = 0;
    for (int i = 0; i < following; ++i) {
      value += *p++;
      value <<= 6;
    }
    value += *p++;
    value -= kMarkerOffsets[following];

    if (value <= 0xFFFF) {
      out.push_back(static_cast<char16_t>(value));
    } else if (value > 0x7FFFFFFF) {
      out.push_back(kReplacement);
    } else {
      // A pair carries 20 bits; the higher bits of a value beyond U+10FFFF
      // are dropped so that the result is still a pair.
      const std::uint32_t offset = value - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + ((offset >> 10) & 0x3FF)));
      out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
  }
  return out;
}

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const unsigned char lead = begin[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The second byte's range rules out overlong forms, surrogates and
    // values beyond U+10FFFF.
    size_t following = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      following = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      following = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      following = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    if (size - i <= following) return i;
    if (begin[i + 1] < low || begin[i + 1] > high) return i;
    for (size_t k = 2; k <= following; ++k) {
      if ((begin[i + k] & 0xC0) != 0x80) return i;
    }
    i += following + 1;
  }
  return std::nullopt;
}

}  // namespace zarn
