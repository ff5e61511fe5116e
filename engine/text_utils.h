#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// Text routines of the Utils module used by the schedule field parser.
// Texts are bytes in the ANSI code page; every cut is made at a
// single ASCII byte, which never occurs inside a double-byte character.

// Piece number `index` (from 0) of `text` cut at every `delimiter`. Empty
// pieces count; an index beyond the last piece, or a negative one, yields an
// empty text; delimiters are never part of a piece.
std::string GetPiece(int index, char delimiter, std::string_view text);

// Number of occurrences of the byte `ch` in `text`.
int CountChar(std::string_view text, char ch);

// `text` without its last byte; empty stays empty.
std::string DropLastChar(std::string_view text);

// "Y" for true, "N" for false.
std::string BoolToYN(bool flag);

// a to z as A to Z; every other byte as it is, without a locale.
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string AsciiUpperCase(std::string_view text);

// `text` without its leading and trailing bytes of codes 0 to 32.
std::string Trim(std::string_view text);

// The number rule of schedule fields:
//   spaces*  ( [+|-] decimal-digits+  |  ("$"|"x"|"X"|"0x"|"0X") hex-digits+ )
// Only spaces (code 32) are skipped, and only in front; nothing may follow the
// digits; an empty text is not a number. A decimal value must fit in 32-bit
// signed. A hexadecimal value must fit in 32 bits and is taken as the bit
// pattern of a signed number: "$7FFFFFFF" is
// 2147483647, "$80000000" is -2147483648 and "$FFFFFFFF" is -1; "$100000000"
// is not a number. Leading zeros never count against the size.
std::optional<std::int32_t> ParseNumber(std::string_view text);

// ParseNumber, or `fallback` when the text is not a number.
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);

}  // namespace zarn
