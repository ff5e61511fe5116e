/*
 * Converts schedule file text from the document's declared encoding to the ANSI code page, picking
 * the converter by the declared name, whose ASCII letters are upper-cased first so that "utf-8"
 * matches too.
 */
#include "engine/schedule_text_decoding.h"

#include "engine/jconvert.h"
#include "engine/utf8_decoder.h"

namespace zarn {
namespace {

std::string AsciiUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    // Where char is signed, a byte such as 0x82 is negative and would pass for ASCII without the
    // cast.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string TZarntabParser::DecodeText(std::string_view source) {
  const std::string encoding = AsciiUpperCase(DeclaredEncoding());
  if (encoding == "UTF-8") {
    // Every ANSI code page keeps ASCII as it is; most schedule text is ASCII.
    if (IsAscii(source)) return std::string(source);
    return System().WideToAnsi(Utf8ToUtf16(source));
  }
  if (encoding == "JIS" || encoding == "ISO-2022-JP") return Iso2022JpToShiftJis(source);
  if (encoding == "EUC-JP") return EucJpToShiftJis(source);
  return std::string(source);
}

}  // namespace zarn
