/*
 * Converts task texts between UTF-8, UTF-16 and the ANSI code page, with UTF-16 as the step
 * between the other two. NextCodePoint takes UTF-8 apart, and AppendUtf8 and AppendUtf16 put a
 * code point together; none of them refuses a lone surrogate, which is how one survives the way
 * there and back. The ANSI conversions go through ISystem, except for pure ASCII text, which is
 * returned as it is.
 */
#include "engine/task_text.h"

#include <cstdint>
#include <cstdio>

namespace zarn {
namespace {

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Takes the shortest form that holds the value: U+00E9 becomes the two bytes 0xC3 0xA9. A lone
// surrogate lands in the three-byte branch.
void AppendUtf8(std::string& out, std::uint32_t value) {
  if (value < 0x80) {
    out.push_back(static_cast<char>(value));
  } else if (value < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (value >> 6)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else if (value < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (value >> 12)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (value >> 18)));
    out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, std::uint32_t value) {
  if (value < 0x10000) {
    out.push_back(static_cast<char16_t>(value));
    return;
  }
  // The 20 bits above 0x10000 are split in two halves of ten: U+1F600 leaves 0xF600, which gives
  // 0xD83D and 0xDE00.
  const std::uint32_t offset = value - 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

// One character of a task text from `at`, which it moves past. Task texts are
// written by TaskTextFromWide and so well formed; a byte that starts no
// character is taken as the code point of its own value.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at) {
  // The caller must make sure that at is inside the text; nothing checks it here.
  const auto lead = static_cast<unsigned char>(text[at++]);
  int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (lead >= 0x80 && lead < 0xC0) return lead;
  std::uint32_t value = following == 3 ? lead & 0x07 : following == 2 ? lead & 0x0F : lead & 0x1F;
  if (following == 0) return lead;
  const std::size_t start = at;
  for (; following > 0; --following) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      // A sequence that is cut short or broken gives up only its lead byte, and the bytes after it
      // are read again on their own: 0xC3 0x41 yields U+00C3, then "A".
      at = start;
      return lead;
    }
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

std::string CodePointMark(std::uint32_t value) {
  char mark[16];
  std::snprintf(mark, sizeof mark, "<U+%04X>", static_cast<unsigned>(value));
  return mark;
}

}  // namespace

bool IsAsciiText(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string TaskTextFromWide(std::u16string_view text) {
  std::string out;
  // Three bytes a unit is the most needed, since a surrogate pair makes four bytes from two units.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint32_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Stepping i here uses up the low half, so that the loop does not write it again as a lone
      // surrogate.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00u));
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string TaskTextToWide(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) AppendUtf16(out, NextCodePoint(text, at));
  return out;
}

std::string TaskTextForLog(ISystem& system, std::string_view text) {
  if (IsAsciiText(text)) return std::string(text);
  const std::u16string wide = TaskTextToWide(text);
  // Most texts fit the code page whole: one conversion and its check.
  std::string ansi = system.WideToAnsi(wide);
  // Converting back shows any loss, a default character as well as a best fit; only then is the
  // text built again character by character.
  if (system.AnsiToWide(ansi) == wide) return ansi;
  ansi.clear();
  for (std::size_t at = 0; at < text.size();) {
    // Going by code points rather than UTF-16 units keeps a surrogate pair together, so that it
    // gets one mark, "<U+1F600>".
    const std::uint32_t value = NextCodePoint(text, at);
    if (value < 0x80) {
      ansi.push_back(static_cast<char>(value));
      continue;
    }
    std::u16string one;
    AppendUtf16(one, value);
    // A best fit ("é" as "e") is no more the character than "?" is.
    const std::string held = system.WideToAnsi(one);
    ansi += system.AnsiToWide(held) == one ? held : CodePointMark(value);
  }
  return ansi;
}

std::string TaskTextToAnsi(ISystem& system, std::string_view text) {
  if (IsAsciiText(text)) return std::string(text);
  return system.WideToAnsi(TaskTextToWide(text));
}

std::string TaskTextFromAnsi(ISystem& system, std::string_view text) {
  if (IsAsciiText(text)) return std::string(text);
  return TaskTextFromWide(system.AnsiToWide(text));
}

}  // namespace zarn
