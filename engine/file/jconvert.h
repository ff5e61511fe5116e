#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// Japanese texts to Shift_JIS. Neither conversion fails: what cannot be
// converted becomes "?" and the text after it converts as usual.
//
// JIS X 0208 is mapped arithmetically, so every pair of bytes 0x21 to 0x7E
// gives a Shift_JIS pair, assigned or not. Half-width katakana keep their
// one-byte Shift_JIS form. JIS X 0212 has no Shift_JIS form: each of its
// characters becomes one "?".

// ISO-2022-JP (also called JIS). Understood: ESC ( B, ESC ( J (both read as
// ASCII), ESC ( I and SO/SI (half-width katakana), ESC $ @, ESC $ B,
// ESC $ ( B, ESC $ ( O, ESC $ ( Q (JIS X 0208, arithmetically), ESC & @
// (ignored), ESC $ ( D (JIS X 0212). Half-width katakana written as 8-bit
// bytes 0xA1 to 0xDF are kept; controls and spaces keep their byte in every
// mode. An escape sequence that is not understood
// gives "?" for its ESC, and the bytes after the ESC are read in the
// current mode. Every text starts in ASCII.
std::string Iso2022JpToShiftJis(std::string_view text);

// A copy of the text in which every byte of a character that is not ASCII,
// read as above, is `mask`; escape sequences, SO, SI and controls stay. A byte
// scanner then cannot take a JIS byte that equals "<" or "&" for markup.
std::string MaskIso2022JpCharacters(std::string_view text, char mask);

// EUC-JP: pairs 0xA1 to 0xFE are JIS X 0208, 0x8E with 0xA1 to 0xDF a
// half-width katakana, 0x8F with a pair a JIS X 0212 character. A byte that
// starts no valid sequence (or one cut off by the end) gives "?", and the
// next byte is read afresh.
std::string EucJpToShiftJis(std::string_view text);

// The offset of the first byte that the conversions above read as "?" for
// being no character of the encoding (an escape sequence not understood, a
// broken or cut-off sequence); none when there is none. A JIS X 0212
// character is a character, though Shift_JIS cannot hold it.
std::optional<std::size_t> FirstInvalidIso2022Jp(std::string_view text);
std::optional<std::size_t> FirstInvalidEucJp(std::string_view text);

// Shift_JIS to the two forms above, the reverse of the conversions to
// Shift_JIS. A character without a JIS X 0208 or half-width katakana form
// (user-defined rows from 0xF0, broken or cut-off pairs) becomes "?"; a caller
// that must not lose one converts back and compares. ISO-2022-JP text goes
// back to ASCII before every ASCII byte and at its end, so that any piece of
// it between two ASCII bytes reads on its own.
std::string ShiftJisToIso2022Jp(std::string_view text);
std::string ShiftJisToEucJp(std::string_view text);

}  // namespace zarn
