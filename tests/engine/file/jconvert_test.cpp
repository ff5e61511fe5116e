/*
 * Checks the conversions between Shift_JIS and the two other Japanese encodings, ISO-2022-JP and
 * EUC-JP, in both directions. Parameterized suites run known texts through each converter, with
 * the expected Shift_JIS made from UTF-8 by Utf8ToCp932 or spelled out in bytes. Further tests
 * cover the whole two-byte grid, characters that have no counterpart, broken input and the masking
 * of bytes that could pass for ASCII.
 */
#include "engine/file/jconvert.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "native/cp932.h"

namespace zarn {
namespace {

using namespace std::string_literals;

// The same words in ISO-2022-JP and EUC-JP (made with iconv), and the
// Shift_JIS they must give.
struct JapaneseCase {
  const char* title;
  std::string iso2022jp;
  std::string eucjp;
  std::string utf8;
};

// GoogleTest prints a parameter with this operator, so a failure shows the title and not raw
// bytes.
std::ostream& operator<<(std::ostream& out, const JapaneseCase& c) { return out << c.title; }

class JapaneseConversionTest : public ::testing::TestWithParam<JapaneseCase> {};

TEST_P(JapaneseConversionTest, IsoAndEucGiveTheSameShiftJis) {
  const std::string shiftJis = Utf8ToCp932(GetParam().utf8);
  EXPECT_EQ(shiftJis, Iso2022JpToShiftJis(GetParam().iso2022jp));
  EXPECT_EQ(shiftJis, EucJpToShiftJis(GetParam().eucjp));
}

// In ISO-2022-JP, ESC $ B starts two-byte characters and ESC ( B returns to ASCII. EUC-JP holds
// the same pair with the high bits set: "4A" is 0x34 0x41, which becomes 0xB4 0xC1.
INSTANTIATE_TEST_SUITE_P(
    Texts, JapaneseConversionTest,
    ::testing::Values(
        JapaneseCase{"hiragana and kanji", "\x1B$B$\"$$$&4A;z\x1B(B",
                     "\xA4\xA2\xA4\xA4\xA4\xA6\xB4\xC1\xBB\xFA", "あいう漢字"},
        JapaneseCase{"mixed with ASCII", "C:\\\x1B$B%D!<%k\x1B(B\\run.bat",
                     "C:\\\xA5\xC4\xA1\xBC\xA5\xEB\\run.bat", "C:\\ツール\\run.bat"},
        JapaneseCase{"symbols and full-width forms", "\x1B$B!V#A#1!W!!\"*\x1B(B",
                     "\xA1\xD6\xA3\xC1\xA3\xB1\xA1\xD7\xA1\xA1\xA2\xAA", "「Ａ１」　→"},
        JapaneseCase{"second trail byte range", "\x1B$B%=I=\x1B(B", "\xA5\xBD\xC9\xBD", "ソ表"},
        JapaneseCase{"far rows of level 2", "\x1B$Bhut!\x1B(B", "\xE8\xF5\xF4\xA1", "蔘堯"},
        JapaneseCase{"JIS X 0208 announced as the 1983 edition", "\x1B$@4A\x1B(Jx",
                     "\xB4\xC1x", "漢x"}));

// Shift_JIS back to ISO-2022-JP and EUC-JP, as iconv writes them.
struct EncodingCase {
  const char* title;
  std::string utf8;
  std::string iso2022jp;
  std::string eucjp;
};

std::ostream& operator<<(std::ostream& out, const EncodingCase& c) { return out << c.title; }

class ShiftJisEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ShiftJisEncodingTest, GivesTheBytesAndReadsBack) {
  const std::string shiftJis = Utf8ToCp932(GetParam().utf8);
  EXPECT_EQ(GetParam().iso2022jp, ShiftJisToIso2022Jp(shiftJis));
  EXPECT_EQ(GetParam().eucjp, ShiftJisToEucJp(shiftJis));
  // The way back must restore the same Shift_JIS, so these texts may hold only characters that
  // have a JIS form.
  EXPECT_EQ(shiftJis, Iso2022JpToShiftJis(ShiftJisToIso2022Jp(shiftJis)));
  EXPECT_EQ(shiftJis, EucJpToShiftJis(ShiftJisToEucJp(shiftJis)));
}

// Half-width katakana take their own escape, ESC ( I, in ISO-2022-JP and a 0x8E prefix before each
// byte in EUC-JP. Text that is all ASCII must come out without any escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShiftJisEncodingTest,
    ::testing::Values(
        EncodingCase{"hiragana and kanji", "あいう漢字", "\x1B$B$\"$$$&4A;z\x1B(B",
                     "\xA4\xA2\xA4\xA4\xA4\xA6\xB4\xC1\xBB\xFA"},
        EncodingCase{"back to ASCII between words", "C:\\ツール\\run.bat", "C:\\\x1B$B%D!<%k\x1B(B\\run.bat",
                     "C:\\\xA5\xC4\xA1\xBC\xA5\xEB\\run.bat"},
        EncodingCase{"second trail byte range", "ソ表", "\x1B$B%=I=\x1B(B", "\xA5\xBD\xC9\xBD"},
        EncodingCase{"far rows of level 2", "蔘堯", "\x1B$Bhut!\x1B(B", "\xE8\xF5\xF4\xA1"},
        EncodingCase{"half-width katakana", "ｱｲ", "\x1B(I12\x1B(B", "\x8E\xB1\x8E\xB2"},
        EncodingCase{"ASCII alone", "run.bat", "run.bat", "run.bat"}));

// User-defined characters (from 0xF040) and broken pairs have no JIS form.
TEST(ShiftJisEncoding, CharacterWithoutJisFormBecomesAQuestionMark) {
  // The literal is split because a \x escape takes every hex digit after it, and "b" is one.
  EXPECT_EQ("a?b", ShiftJisToEucJp("a\xF0\x40" "b"));
  EXPECT_EQ("a?b", ShiftJisToIso2022Jp("a\xF0\x40" "b"));
  // A space cannot be a trail byte, so only the lead byte is replaced and the space survives.
  EXPECT_EQ("? ", ShiftJisToEucJp("\x81 "));
  // 0x81 0x40 is the full-width space, "!!" in JIS. The lone lead byte after it becomes an ASCII
  // question mark, so the escape back to ASCII has to come first.
  EXPECT_EQ("\x1B$B!!\x1B(B?", ShiftJisToIso2022Jp("\x81\x40\x81"));
}

TEST(JapaneseConversion, ArithmeticMappingGivesDistinctShiftJisPairs) {
  std::set<std::string> seen;
  // Walks all 94 by 94 pairs, assigned to a character or not, since the mapping is arithmetic and
  // uses no table of characters.
  for (int row = 0x21; row <= 0x7E; ++row) {
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      const std::string euc{static_cast<char>(row | 0x80), static_cast<char>(cell | 0x80)};
      const std::string sjis = EucJpToShiftJis(euc);
      // An assertion that stops the test, because the next lines index both bytes.
      ASSERT_EQ(2u, sjis.size());
      const auto lead = static_cast<unsigned char>(sjis[0]);
      const auto trail = static_cast<unsigned char>(sjis[1]);
      EXPECT_TRUE(IsCp932LeadByte(lead)) << row << "," << cell;
      EXPECT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << row << "," << cell;
      // The text ends in two-byte mode on purpose: the converter must not need a closing escape.
      const std::string jis = "\x1B$B"s + static_cast<char>(row) + static_cast<char>(cell);
      EXPECT_EQ(sjis, Iso2022JpToShiftJis(jis));
      seen.insert(sjis);
    }
  }
  // The set drops duplicates, so 8836 entries prove that no two pairs share a Shift_JIS form.
  EXPECT_EQ(94u * 94u, seen.size());
}

TEST(JapaneseConversion, MaskHidesTheBytesOfEveryCharacterBeyondAscii) {
  // The bytes of "<" and "&" also occur as halves of two-byte characters and as half-width
  // katakana, where a reader of markup would mistake them. Each such byte becomes one asterisk
  // while escapes and shifts stay, so the length and every offset are kept.
  const std::string text = "<a>\x1B$B!<$&\x1B(B&\x1B(I<\x1B(B<\x0E<\x0F\xB1\r\n</a>";
  EXPECT_EQ("<a>\x1B$B****\x1B(B&\x1B(I*\x1B(B<\x0E*\x0F*\r\n</a>",
            MaskIso2022JpCharacters(text, '*'));
}

struct ByteCase {
  const char* title;
  std::string input;
  std::string shiftJis;
};

std::ostream& operator<<(std::ostream& out, const ByteCase& c) { return out << c.title; }

class IsoConversionTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(IsoConversionTest, ConvertsWhateverItIsGiven) {
  EXPECT_EQ(GetParam().shiftJis, Iso2022JpToShiftJis(GetParam().input));
}

// A bad escape costs one question mark for its ESC byte, and what follows is read in the mode
// already in force: in two-byte mode the next two bytes are still a character, in ASCII they are
// plain text. Shift in likewise returns to the mode before shift out, and a line break does not
// end two-byte mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsoConversionTest,
    ::testing::Values(
        ByteCase{"half-width katakana by escape", "\x1B(I\x31\x5F\x1B(Bz", "\xB1\xDFz"},
        ByteCase{"half-width katakana by shift out and in", "a\x0E\x31\x32\x0F" "b",
                 "a\xB1\xB2" "b"},
        ByteCase{"shift in returns to the two-byte mode", "\x1B$B\x0E\x31\x0F$\"\x1B(B",
                 "\xB1\x82\xA0"},
        ByteCase{"eight-bit half-width katakana", "\xB1\xDF\xE0", "\xB1\xDF?"},
        ByteCase{"JIS X 0212 becomes one replacement each", "\x1B$(D\x30\x21\x30\x22\x1B(Bz",
                 "??z"},
        ByteCase{"a line break inside two-byte mode", "\x1B$B$\"\r\n$\"\x1B(B",
                 "\x82\xA0\r\n\x82\xA0"},
        ByteCase{"an unknown escape leaves the mode", "\x1B$Zab\x1B$B$\"\x1B(Bc",
                 "?$Zab\x82\xA0" "c"},
        ByteCase{"an unknown escape inside two-byte mode", "\x1B$B$\"\x1B$\"\x1B(B",
                 "\x82\xA0?\x82\xA0"},
        ByteCase{"an escape cut off at the end", "ab\x1B$", "ab?$"},
        ByteCase{"half a character before the end", "\x1B$B$\"$", "\x82\xA0?"},
        ByteCase{"half a character before a control", "\x1B$B$\n$\"", "?\n\x82\xA0"},
        ByteCase{"the 1990 announcer is skipped", "\x1B&@\x1B$B$\"\x1B(B", "\x82\xA0"},
        ByteCase{"every text starts in ASCII", "$\"", "$\""}));

class EucConversionTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(EucConversionTest, ConvertsWhateverItIsGiven) {
  EXPECT_EQ(GetParam().shiftJis, EucJpToShiftJis(GetParam().input));
}

// A broken sequence must not swallow what follows: 0xA4 before "z" gives "?z". A complete
// three-byte 0x8F sequence gives one question mark, but cut off after two bytes it gives one for
// each.
INSTANTIATE_TEST_SUITE_P(
    Cases, EucConversionTest,
    ::testing::Values(
        ByteCase{"half-width katakana", "\x8E\xB1\x8E\xDFz", "\xB1\xDFz"},
        ByteCase{"JIS X 0212 becomes one replacement", "\x8F\xB0\xA1z", "?z"},
        ByteCase{"a lead byte before ASCII", "\xA4z", "?z"},
        ByteCase{"a lead byte at the end", "z\xA4", "z?"},
        ByteCase{"katakana prefix before something else", "\x8E\x41\xA4\xA2", "?A\x82\xA0"},
        ByteCase{"JIS X 0212 prefix cut off", "\x8F\xB0", "??"},
        ByteCase{"bytes that start nothing", "\x80\xA0\xFF\xA4\xA2", "???\x82\xA0"}));

}  // namespace
}  // namespace zarn
