/*
 * Cuts, trims and upper-cases byte strings and parses whole numbers, without decoding characters.
 * ParseNumber chooses the base from the sign or prefix and passes the rest to ParseDecimalDigits
 * or ParseHexDigits, which accept it only if every byte is a digit and the value fits. StrToIntDef
 * turns a refusal into the caller's fallback.
 */
#include "engine/text_utils.h"

#include <algorithm>

namespace zarn {
namespace {

// Control characters such as tab and line feed count as blanks too. The cast keeps bytes from 0x80
// up, negative where char is signed, from passing as blanks.
bool IsBlank(char byte) { return static_cast<unsigned char>(byte) <= 32; }

bool IsDecimalDigit(char byte) { return byte >= '0' && byte <= '9'; }

int HexDigitValue(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

// hex-digits+ up to the end of the text, at most 32 bits.
std::optional<std::int32_t> ParseHexDigits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  // Overflow is judged by the value and not by the number of digits, so leading zeros do no harm;
  // FFFFFFFF is accepted and comes out as -1.
  std::uint32_t value = 0;
  for (const char byte : digits) {
    const int digit = HexDigitValue(byte);
    if (digit < 0) return std::nullopt;
    if (value > 0x0FFFFFFFu) return std::nullopt;  // a fifth nibble would be lost
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  // The bit pattern of a signed 32-bit number (two's complement).
  return static_cast<std::int32_t>(value);
}

// decimal-digits+ up to the end of the text, within 32-bit signed.
std::optional<std::int32_t> ParseDecimalDigits(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  // The negative side reaches one further, so -2147483648 parses while 2147483648 does not.
  // Checking after each digit keeps the 64-bit sum far from overflowing.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (const char byte : digits) {
    if (!IsDecimalDigit(byte)) return std::nullopt;
    magnitude = magnitude * 10 + (byte - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::string GetPiece(int index, char delimiter, std::string_view text) {
  if (index < 0) return {};
  size_t start = 0;
  // Each round moves start past one delimiter: for piece 2 of "a,b,c" it goes 0, 2, 4. Running out
  // of delimiters gives an empty text, the same as a piece that is empty.
  for (int i = 0; i < index; ++i) {
    const size_t next = text.find(delimiter, start);
    if (next == std::string_view::npos) return {};
    start = next + 1;
  }
  const size_t end = text.find(delimiter, start);
  return std::string(text.substr(start, end == std::string_view::npos ? text.size() - start
                                                                      : end - start));
}

int CountChar(std::string_view text, char ch) {
  return static_cast<int>(std::count(text.begin(), text.end(), ch));
}

std::string DropLastChar(std::string_view text) {
  if (text.empty()) return {};
  return std::string(text.substr(0, text.size() - 1));
}

std::string BoolToYN(bool flag) { return flag ? "Y" : "N"; }

std::string AsciiUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

std::string Trim(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::optional<std::int32_t> ParseNumber(std::string_view text) {
  // Only leading spaces are skipped, not tabs, and nothing is trimmed at the end: " 5" is 5, but
  // "5 " is refused.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string_view rest = text.substr(i);
  if (rest.empty()) return std::nullopt;
  switch (rest[0]) {
    case '+':
      return ParseDecimalDigits(rest.substr(1), false);
    case '-':
      // A sign leads to decimal digits only, so "-$10" is refused, and so is a sign alone.
      return ParseDecimalDigits(rest.substr(1), true);
    case '$':
    case 'x':
    case 'X':
      return ParseHexDigits(rest.substr(1));
    case '0':
      // "0x1F" is 31, while a zero without the x stays decimal: "010" is 10, not an octal 8.
      if (rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X')) {
        return ParseHexDigits(rest.substr(2));
      }
      return ParseDecimalDigits(rest, false);
    default:
      return ParseDecimalDigits(rest, false);
  }
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
  return ParseNumber(text).value_or(fallback);
}

}  // namespace zarn
