/*
 * Checks the conversion from UTF-16 to UTF-8 against fixed bytes, then decodes those same bytes,
 * so that encoder and decoder must agree with the table and not merely with each other.
 */
#include "engine/saving/utf8_encoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/file/utf8_decoder.h"

namespace zarn {
namespace {

struct EncoderCase {
  const char* title;
  std::u16string text;
  std::string utf8;
};

std::ostream& operator<<(std::ostream& out, const EncoderCase& c) { return out << c.title; }

class Utf8EncoderTest : public ::testing::TestWithParam<EncoderCase> {};

TEST_P(Utf8EncoderTest, GivesTheBytesAndTheDecoderReadsThemBack) {
  EXPECT_EQ(GetParam().utf8, Utf16ToUtf8(GetParam().text));
  EXPECT_EQ(GetParam().text, Utf8ToUtf16(GetParam().utf8));
}

// U+07FF and U+FFFF are the last characters of two and three bytes. The lone surrogate takes three
// bytes, which strict UTF-8 forbids.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Utf8EncoderTest,
    ::testing::Values(EncoderCase{"ASCII", u"run.bat", "run.bat"},
                      EncoderCase{"two bytes", u"\u00E9\u07FF", "\xC3\xA9\xDF\xBF"},
                      EncoderCase{"three bytes", u"\u3042\uFFFF", "\xE3\x81\x82\xEF\xBF\xBF"},
                      EncoderCase{"surrogate pair as four bytes", u"\U0001F600", "\xF0\x9F\x98\x80"},
                      EncoderCase{"lone surrogate as itself", u"a\xD800z", "a\xED\xA0\x80z"}));

}  // namespace
}  // namespace zarn
