/*
 * Checks Utf8ToUtf16 against a table of byte sequences, malformed ones included, with the UTF-16
 * text expected for each. Each row runs as its own test through DecodesLeniently, and operator<<
 * lets googletest print the row's title instead of its raw bytes. A separate test passes a view
 * that ends inside a sequence.
 */
#include "engine/file/utf8_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zarn {
namespace {

using namespace std::string_literals;

struct DecodeCase {
  const char* title;
  std::string utf8;
  std::u16string utf16;
};

std::ostream& operator<<(std::ostream& out, const DecodeCase& c) { return out << c.title; }

class Utf8DecoderTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecoderTest, DecodesLeniently) {
  EXPECT_EQ(GetParam().utf16, Utf8ToUtf16(GetParam().utf8));
}

// The expected values follow from subtracting lead and continuation offsets, not masking bits: C3
// 41 gives 0xC0 + 0x41 - 0x80 = 0x81, where a mask would give 0xC1. F8 88 80 80 80 is 0x200000;
// less 0x10000 and shifted right by ten it is 0x7C0, whose low ten bits, 0x3C0, make the high half
// 0xDBC0. The s suffix keeps a zero character that would otherwise end the literal.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8DecoderTest,
    ::testing::Values(
        DecodeCase{"ASCII", "C:\\tools", u"C:\\tools"},
        DecodeCase{"two bytes", "caf\xC3\xA9", u"caf\u00E9"},
        DecodeCase{"three bytes", "\xE3\x81\x82\xE6\xBC\xA2", u"\u3042\u6F22"},
        DecodeCase{"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        DecodeCase{"highest pair", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        DecodeCase{"a stray continuation byte stands for itself", "a\x80z", u"a\u0080z"},
        DecodeCase{"continuation bytes are not checked", "\xC3\x41z", u"\u0081z"},
        DecodeCase{"an overlong form is taken", "\xC0\x80z"s, u"\0z"s},
        DecodeCase{"an encoded surrogate passes through", "\xED\xA0\x80", u"\xD800"},
        DecodeCase{"five bytes beyond U+10FFFF keep the low bits of a pair",
                   "\xF8\x88\x80\x80\x80", u"\xDBC0\xDC00"},
        DecodeCase{"six bytes up to 0x7FFFFFFF still make a pair", "\xFD\xBF\xBF\xBF\xBF\xBF",
                   u"\xDBBF\xDFFF"},
        DecodeCase{"above 0x7FFFFFFF becomes U+FFFD", "\xFE\x80\x80\x80\x80\x80z",
                   u"\uFFFDz"},
        DecodeCase{"a sequence cut off at the end becomes one U+FFFD", "ab\xE3\x81",
                   u"ab\uFFFD"},
        DecodeCase{"a lone lead byte at the end becomes U+FFFD", "\xF0", u"\uFFFD"},
        DecodeCase{"empty", "", u""}));

TEST(Utf8Decoder, NeverReadsPastTheEndOfItsText) {
  // The bytes after the view would complete the sequence.
  const std::string buffer = "x\xE3\x81\x82";
  // The view holds x, E3 and 81; reading on to 82 would give U+3042 in place of U+FFFD.
  EXPECT_EQ(u"x\uFFFD", Utf8ToUtf16(std::string_view(buffer).substr(0, 3)));
}

}  // namespace
}  // namespace zarn
