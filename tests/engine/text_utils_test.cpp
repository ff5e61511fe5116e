/*
 * Pins how the byte-level text helpers split, count, trim and convert strings. The helpers are
 * called directly with literals, including Shift_JIS bytes and embedded zero bytes, because they
 * work on bytes and not on characters. The number rule has a table of its own, and each row runs
 * through both ParseNumber and StrToIntDef so that the two cannot drift apart.
 */
#include "engine/text_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

namespace zarn {
namespace {

using namespace std::string_literals;

// --- GetPiece ---

TEST(GetPiece, CountsPiecesFromZero) {
  EXPECT_EQ("a", GetPiece(0, ',', "a,bc,d"));
  EXPECT_EQ("bc", GetPiece(1, ',', "a,bc,d"));
  EXPECT_EQ("d", GetPiece(2, ',', "a,bc,d"));
}

// Four delimiters make five pieces: in ",x,,y," pieces 0, 2 and 4 are empty, and the last of them
// stands after the final comma.
TEST(GetPiece, EmptyPiecesCount) {
  EXPECT_EQ("", GetPiece(0, ',', ",x,,y,"));
  EXPECT_EQ("x", GetPiece(1, ',', ",x,,y,"));
  EXPECT_EQ("", GetPiece(2, ',', ",x,,y,"));
  EXPECT_EQ("y", GetPiece(3, ',', ",x,,y,"));
  EXPECT_EQ("", GetPiece(4, ',', ",x,,y,"));
}

// An index outside the text, negative or too large, gives the same result as an empty piece, so a
// caller who must tell them apart has to count the delimiters.
TEST(GetPiece, IndexBeyondTheLastPieceYieldsEmpty) {
  EXPECT_EQ("", GetPiece(3, ',', "a,b,c"));
  EXPECT_EQ("", GetPiece(100, ',', "a,b,c"));
  EXPECT_EQ("", GetPiece(-1, ',', "a,b,c"));
  EXPECT_EQ("", GetPiece(1, ',', ""));
}

TEST(GetPiece, TextWithoutDelimiterIsPieceZero) {
  EXPECT_EQ("abc", GetPiece(0, '-', "abc"));
  EXPECT_EQ("", GetPiece(0, '-', ""));
}

TEST(GetPiece, CutsOnlyAtTheGivenByte) {
  EXPECT_EQ("1", GetPiece(0, '-', "1-3-5"));
  EXPECT_EQ("3", GetPiece(1, '-', "1-3-5"));
  EXPECT_EQ("1,2", GetPiece(0, '-', "1,2-3"));
}

TEST(GetPiece, KeepsDoubleByteCharactersAndZeroBytes) {
  // 表 in Shift_JIS is 0x95 0x5C; neither byte is a separator.
  const std::string text = "\x95\x5C,a\0b"s;
  EXPECT_EQ("\x95\x5C", GetPiece(0, ',', text));
  // The s suffix keeps the full length of the literal. Without it the expected string would end at
  // the zero byte and lose the b.
  EXPECT_EQ("a\0b"s, GetPiece(1, ',', text));
}

// --- CountChar, DropLastChar, BoolToYN ---

TEST(CountChar, CountsEveryOccurrenceOfTheByte) {
  EXPECT_EQ(0, CountChar("", ','));
  EXPECT_EQ(0, CountChar("abc", ','));
  EXPECT_EQ(3, CountChar("1,2,,3", ','));
  EXPECT_EQ(2, CountChar(",,", ','));
  EXPECT_EQ(1, CountChar("a\0b"s, '\0'));
}

// The unit is the byte: a double-byte character at the end loses its second half and leaves 0x95
// behind. Empty input stays empty.
TEST(DropLastChar, RemovesOneByte) {
  EXPECT_EQ("1,2", DropLastChar("1,2,"));
  EXPECT_EQ("", DropLastChar("x"));
  EXPECT_EQ("", DropLastChar(""));
  EXPECT_EQ("\x95", DropLastChar("\x95\x5C"));
}

TEST(BoolToYN, IsOneLetter) {
  EXPECT_EQ("Y", BoolToYN(true));
  EXPECT_EQ("N", BoolToYN(false));
}

// --- Trim ---

TEST(Trim, RemovesBytesZeroToThirtyTwoOnBothEnds) {
  EXPECT_EQ("0,30", Trim(" 0,30 "));
  EXPECT_EQ("a b", Trim("\t\r\n a b \x1f\x01"));
  EXPECT_EQ("x", Trim("\0\0x\0"s));
  EXPECT_EQ("", Trim(" \t\r\n"));
  EXPECT_EQ("", Trim(""));
}

TEST(Trim, KeepsBytesAboveThirtyTwo) {
  // 0x80 is negative where char is signed, so the comparison with 32 must be made on unsigned
  // values or this byte would be cut off. The literal is split after \x7f because a following a
  // would be read as another hex digit.
  EXPECT_EQ("\x7f" "a\x80", Trim("\x7f" "a\x80"));
  EXPECT_EQ("\x95\x5C", Trim(" \x95\x5C "));
}

// --- The number rule ---

struct NumberCase {
  // A std::string, so that rows can hold zero bytes.
  std::string text;
  // Empty when the text must be refused.
  std::optional<std::int32_t> value;
};

// GoogleTest prints the parameter of a failing case with this operator. Bytes outside 32 to 126
// appear as hex, which keeps tabs, zero bytes and Shift_JIS visible in the message.
std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
  out << '"';
  // Read as unsigned char, or 0x82 could turn negative and fall into the wrong branch or print as
  // ffffff82.
  for (unsigned char byte : c.text) {
    if (byte < 32 || byte > 126) {
      out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    } else {
      out << byte;
    }
  }
  out << "\" -> ";
  // The stream is back in decimal here; std::hex is sticky and would otherwise change how the
  // value prints.
  if (c.value) {
    out << *c.value;
  } else {
    out << "not a number";
  }
  return out;
}

class NumberRule : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRule, ConvertsOrRefuses) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(c.value, ParseNumber(c.text));
  // No row has the value -77, so getting it back proves that the default was used.
  EXPECT_EQ(c.value.value_or(-77), StrToIntDef(c.text, -77));
}

// Marks a refused text; it has nothing to do with floating point.
constexpr std::optional<std::int32_t> kNaN = std::nullopt;

// Leading zeros do not count towards the limits: "$0000000000FFFFFFFF" still fits 32 bits and
// gives -1, while "$100000000" needs 33 bits and is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberRule,
    ::testing::Values(
        // Decimal, with an optional sign.
        NumberCase{"0", 0}, NumberCase{"5", 5}, NumberCase{"59", 59}, NumberCase{"+5", 5},
        NumberCase{"-5", -5}, NumberCase{"-0", 0}, NumberCase{"007", 7},
        NumberCase{"0000000000000000000012", 12},
        // Leading spaces only, and only spaces.
        NumberCase{"  7", 7}, NumberCase{" +7", 7}, NumberCase{" -7", -7},
        NumberCase{"\t7", kNaN}, NumberCase{"\r7", kNaN}, NumberCase{"\0" "7"s, kNaN},
        // Nothing may follow the digits.
        NumberCase{"7 ", kNaN}, NumberCase{"7\t", kNaN}, NumberCase{"7\0"s, kNaN},
        NumberCase{"12a", kNaN}, NumberCase{"1 2", kNaN}, NumberCase{"1.5", kNaN},
        NumberCase{"59/5", kNaN}, NumberCase{"1,2", kNaN}, NumberCase{"1-2", kNaN},
        // Not numbers at all.
        NumberCase{"", kNaN}, NumberCase{" ", kNaN}, NumberCase{"+", kNaN}, NumberCase{"-", kNaN},
        NumberCase{"+ 5", kNaN}, NumberCase{"- 5", kNaN}, NumberCase{"++5", kNaN},
        NumberCase{"*", kNaN}, NumberCase{"MON", kNaN}, NumberCase{"JAN", kNaN},
        NumberCase{"\x82\x54", kNaN},  // full-width 5 in Shift_JIS
        // Hexadecimal, introduced by $, x, X, 0x or 0X, without a sign.
        NumberCase{"$A", 10}, NumberCase{"$a", 10}, NumberCase{"x0A", 10},
        NumberCase{"X0a", 10}, NumberCase{"0x0A", 10}, NumberCase{"0X0A", 10},
        NumberCase{"xff", 255}, NumberCase{" $10", 16}, NumberCase{"$000000001", 1},
        NumberCase{"$", kNaN}, NumberCase{"x", kNaN}, NumberCase{"X", kNaN},
        NumberCase{"0x", kNaN}, NumberCase{"$G", kNaN}, NumberCase{"$1 ", kNaN},
        NumberCase{"0x1g", kNaN}, NumberCase{"00x1", kNaN}, NumberCase{"$$1", kNaN},
        NumberCase{"+$A", kNaN}, NumberCase{"-$A", kNaN}, NumberCase{"-x1", kNaN},
        NumberCase{"+0x1", kNaN},
        // 32-bit signed decimal limits.
        NumberCase{"2147483647", INT32_MAX}, NumberCase{"+2147483647", INT32_MAX},
        NumberCase{"2147483648", kNaN}, NumberCase{"-2147483648", INT32_MIN},
        NumberCase{"-2147483649", kNaN}, NumberCase{"4294967295", kNaN},
        NumberCase{"99999999999999999999999999", kNaN},
        NumberCase{"-99999999999999999999999999", kNaN},
        // Hexadecimal values are 32-bit patterns: above $7FFFFFFF they wrap to
        // negative numbers.
        NumberCase{"$7FFFFFFF", INT32_MAX}, NumberCase{"$80000000", INT32_MIN},
        NumberCase{"$FFFFFFFF", -1}, NumberCase{"0xfffffffe", -2},
        NumberCase{"$100000000", kNaN}, NumberCase{"x123456789", kNaN},
        NumberCase{"$0000000000FFFFFFFF", -1}));

}  // namespace
}  // namespace zarn
