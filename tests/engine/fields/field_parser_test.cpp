/*
 * Checks how the text of one schedule field becomes a set of values. Table cases name a field, a
 * text and the expected values, and each runs twice: straight through ParseField into a flag
 * array, and through the setter and accessor of a TCronTask, so that the two routes stay in step.
 * The remaining tests pin ExpandRange, which turns one comma-separated piece into a first and last
 * value, and the rules ParseField adds: clearing old flags, cutting to the bounds and staying
 * inside the array.
 */
#include "engine/fields/field_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/text_utils.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Field { Minute, Hour, DayOfMonth, Month, DayOfWeek };

// Both ends are inclusive, so a field has high - low + 1 slots: 31 for the days 1 to 31.
struct Bounds {
  int low;
  int high;
};

Bounds BoundsOf(Field field) {
  switch (field) {
    case Field::Minute: return {0, 59};
    case Field::Hour: return {0, 23};
    case Field::DayOfMonth: return {1, 31};
    case Field::Month: return {1, 12};
    case Field::DayOfWeek: return {0, 6};
  }
  return {0, -1};
}

const char* NameOf(Field field) {
  switch (field) {
    case Field::Minute: return "minute";
    case Field::Hour: return "hour";
    case Field::DayOfMonth: return "day of month";
    case Field::Month: return "month";
    case Field::DayOfWeek: return "day of week";
  }
  return "?";
}

std::vector<int> Span(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v) values.push_back(v);
  return values;
}

// Appends without sorting, so the runs must be passed in ascending order to match the lists
// collected below.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The values whose slots ParseField sets in an array of the field's size.
std::vector<int> ParsedValues(Field field, const std::string& text) {
  const Bounds b = BoundsOf(field);
  // Slot i stands for the value b.low + i, so day 1 sits in slot 0. The minutes fill all 60 slots;
  // a shorter field leaves a zeroed tail that reveals writes past its end.
  std::array<std::uint8_t, 60> slots{};
  const std::span<std::uint8_t> used(slots.data(), static_cast<size_t>(b.high - b.low + 1));
  // Stale flags must be cleared by the parse.
  std::fill(used.begin(), used.end(), std::uint8_t{1});
  ParseField(text, used, b.low, b.high);
  std::vector<int> values;
  for (size_t i = 0; i < used.size(); ++i) {
    EXPECT_LE(used[i], 1) << "slot of value " << b.low + static_cast<int>(i);
    if (used[i]) values.push_back(b.low + static_cast<int>(i));
  }
  // Nothing beyond the field's slots is touched.
  for (size_t i = used.size(); i < slots.size(); ++i) EXPECT_EQ(0, slots[i]);
  return values;
}

// The same text through the task's setter, read back through its accessor
// over a wider range than the field's, so that values outside answer false.
std::vector<int> TaskValues(Field field, const std::string& text) {
  testing::FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  TCronTask task(manager);
  switch (field) {
    case Field::Minute: task.SetMinute(text); break;
    case Field::Hour: task.SetHour(text); break;
    case Field::DayOfMonth: task.SetDayOfMonth(text); break;
    case Field::Month: task.SetMonth(text); break;
    case Field::DayOfWeek: task.SetDayOfWeek(text); break;
  }
  std::vector<int> values;
  // Probing 0 to 70 passes the bounds of each field: 0 lies below the days and months, and 60 to
  // 70 above the minutes. "50-70" must therefore answer true only for 50 to 59.
  for (int v = 0; v <= 70; ++v) {
    const auto value = static_cast<std::uint16_t>(v);
    bool set = false;
    switch (field) {
      case Field::Minute: set = task.IsMinute(value); break;
      case Field::Hour: set = task.IsHour(value); break;
      case Field::DayOfMonth: set = task.IsDayOfMonth(value); break;
      case Field::Month: set = task.IsMonth(value); break;
      case Field::DayOfWeek: set = task.IsDayOfWeek(value); break;
    }
    if (set) values.push_back(v);
  }
  return values;
}

// List the values in ascending order without duplicates, because both readers walk upwards:
// "59,0,30,30" is expected as 0, 30, 59.
struct FieldCase {
  Field field;
  std::string text;
  std::vector<int> values;
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
  out << NameOf(c.field) << " \"";
  // GoogleTest prints a case through this operator. The unsigned type keeps bytes above 127
  // positive; as a signed char, 0x95 would be negative and print as ffffff95.
  for (unsigned char byte : c.text) {
    if (byte < 32 || byte > 126) {
      out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    } else {
      out << byte;
    }
  }
  return out << '"';
}

class FieldTable : public ::testing::TestWithParam<FieldCase> {};

// The minute text "1 - 3" splits into "1 " and " 3". The trailing blank keeps the first piece from
// being a number, so it counts as 0, while a leading blank is accepted: the result is 0 to 3. For
// the day of the month the lower bound cuts the same range to 1 to 3.
TEST_P(FieldTable, SetsExactlyTheStatedSlots) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(c.values, ParsedValues(c.field, c.text));
  EXPECT_EQ(c.values, TaskValues(c.field, c.text));
}

const std::vector<int> kNone;

// The edge cases of the field syntax (minute texts unless said otherwise)
// and the worked examples.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FieldTable,
    ::testing::Values(
        FieldCase{Field::Minute, "*", Span(0, 59)},
        FieldCase{Field::Minute, " * ", Span(0, 59)},
        FieldCase{Field::Minute, "*,5", {5}},
        FieldCase{Field::Minute, "**", kNone},
        FieldCase{Field::Minute, "*/5", kNone},
        FieldCase{Field::Minute, "0-59/5", {0}},
        FieldCase{Field::Minute, "", kNone},
        FieldCase{Field::Minute, "    ", kNone},
        FieldCase{Field::Minute, " \t\r\n ", kNone},
        FieldCase{Field::Minute, "1-5", {1, 2, 3, 4, 5}},
        FieldCase{Field::Minute, "5-1", kNone},
        FieldCase{Field::Minute, "3-3", {3}},
        FieldCase{Field::Minute, "1-3-5", {1, 2, 3}},
        FieldCase{Field::Minute, "-5", Span(0, 5)},
        FieldCase{Field::Minute, "5-", kNone},
        FieldCase{Field::Minute, "-1", {0, 1}},
        FieldCase{Field::Minute, "x-3", {0, 1, 2, 3}},
        FieldCase{Field::Minute, "1,2,,3", {1, 2, 3}},
        FieldCase{Field::Minute, "1, 2", {1, 2}},
        FieldCase{Field::Minute, "1 ,2", {2}},
        FieldCase{Field::Minute, "1,\t2", {1}},
        FieldCase{Field::Minute, "1 - 3", {0, 1, 2, 3}},
        FieldCase{Field::DayOfMonth, "1 - 3", {1, 2, 3}},
        FieldCase{Field::Minute, "60", kNone},
        FieldCase{Field::Hour, "24", kNone},
        FieldCase{Field::DayOfWeek, "7", kNone},
        FieldCase{Field::DayOfMonth, "0", kNone},
        FieldCase{Field::Month, "0", kNone},
        FieldCase{Field::DayOfMonth, "31", {31}},
        FieldCase{Field::Month, "12", {12}},
        FieldCase{Field::Minute, "50-70", Span(50, 59)},
        FieldCase{Field::Hour, "$A", {10}},
        FieldCase{Field::Hour, "x0A", {10}},
        FieldCase{Field::Hour, "0x0A", {10}},
        FieldCase{Field::Minute, "+5", {5}},
        FieldCase{Field::DayOfWeek, "MON", kNone},
        FieldCase{Field::Month, "JAN", kNone},
        // Worked examples.
        FieldCase{Field::Minute, "0", {0}},
        FieldCase{Field::Hour, "9-17", Span(9, 17)},
        FieldCase{Field::DayOfMonth, "*", Span(1, 31)},
        FieldCase{Field::Month, "*", Span(1, 12)},
        FieldCase{Field::DayOfWeek, "1-5", Span(1, 5)},
        FieldCase{Field::Minute, "0,15,30,45", {0, 15, 30, 45}},
        FieldCase{Field::DayOfMonth, "1,15", {1, 15}},
        FieldCase{Field::Month, "1-3,10-12", Join(Span(1, 3), Span(10, 12))},
        FieldCase{Field::DayOfWeek, "0,6", {0, 6}},
        FieldCase{Field::Hour, "*", Span(0, 23)},
        FieldCase{Field::DayOfWeek, "*", Span(0, 6)}));

// Ranges at the ends of 32 bits are cut to the field before they are walked.
INSTANTIATE_TEST_SUITE_P(
    HugeRanges, FieldTable,
    ::testing::Values(
        FieldCase{Field::Minute, "0-2147483647", Span(0, 59)},
        FieldCase{Field::Month, "0-2147483647", Span(1, 12)},
        FieldCase{Field::Minute, "-2147483647", Span(0, 59)},
        // Empty start (0) to "2147483648", not a number (0); "5" is ignored.
        FieldCase{Field::Minute, "-2147483648-5", {0}},
        FieldCase{Field::Minute, "$80000000-$7FFFFFFF", Span(0, 59)},
        FieldCase{Field::Minute, "$FFFFFFFF-5", Span(0, 5)},
        FieldCase{Field::Minute, "$FFFFFFFF", kNone},
        FieldCase{Field::Minute, "2147483647", kNone},
        FieldCase{Field::Minute, "2147483647-2147483647", kNone},
        FieldCase{Field::Minute, "2147483647-0", kNone},
        FieldCase{Field::DayOfWeek, "6-2147483647,0", {0, 6}},
        FieldCase{Field::DayOfMonth, "x7FFFFFF0-x7FFFFFFF", kNone}));

// Other texts: trimming, separators, double-byte text.
INSTANTIATE_TEST_SUITE_P(
    Others, FieldTable,
    ::testing::Values(
        FieldCase{Field::Minute, "\0 5 \0"s, {5}},
        FieldCase{Field::Minute, "\t*\r\n", Span(0, 59)},
        FieldCase{Field::Minute, "5,*", {5}},
        FieldCase{Field::Minute, ",", kNone},
        FieldCase{Field::Minute, ",,,", kNone},
        // An empty piece of a range is 0, so "-" alone sets 0.
        FieldCase{Field::Minute, "-", {0}},
        FieldCase{Field::Minute, "--", {0}},
        FieldCase{Field::Minute, "0-59", Span(0, 59)},
        FieldCase{Field::Minute, "59,0,30,30", {0, 30, 59}},
        FieldCase{Field::Minute, "1-3,2-4", {1, 2, 3, 4}},
        FieldCase{Field::Minute, "  5", {5}},
        FieldCase{Field::Hour, "  5, 6,  7", {5, 6, 7}},
        FieldCase{Field::Hour, "9 -17", Span(0, 17)},
        FieldCase{Field::Hour, "9- 17", Span(9, 17)},
        FieldCase{Field::Hour, "9-17 ", Span(9, 17)},   // trailing blank trimmed
        FieldCase{Field::Hour, "9-17 ,20", {20}},  // "17 " is not a number: end 0
        FieldCase{Field::DayOfWeek, "\x95\x5C", kNone},  // 表 in Shift_JIS
        FieldCase{Field::DayOfWeek, "0,\x95\x5C,6", {0, 6}},
        FieldCase{Field::Month, "+12", {12}},
        FieldCase{Field::Month, "$C", {12}},
        FieldCase{Field::Month, "1-$C", Span(1, 12)}));

// --- ExpandRange ---

TEST(ExpandRange, SingleItemIsItsValue) {
  EXPECT_EQ((ValueRange{7, 7}), ExpandRange("7"));
  EXPECT_EQ((ValueRange{10, 10}), ExpandRange("$A"));
  EXPECT_EQ((ValueRange{5, 5}), ExpandRange("  5"));
}

// -1 lies below the lower bound of each field, so a piece like "MON" sets no slot once it is cut
// to the field. Were it 0, as inside a range, it would switch on minute 0 or weekday 0.
TEST(ExpandRange, SingleItemThatIsNotANumberIsMinusOne) {
  EXPECT_EQ((ValueRange{-1, -1}), ExpandRange(""));
  EXPECT_EQ((ValueRange{-1, -1}), ExpandRange("*"));
  EXPECT_EQ((ValueRange{-1, -1}), ExpandRange("5 "));
  EXPECT_EQ((ValueRange{-1, -1}), ExpandRange("MON"));
}

// "0-59/5" has the pieces "0" and "59/5"; the second is not a number and counts as 0, so the field
// sets only 0. The bounds are not applied at this stage, which is why INT32_MAX comes back uncut.
TEST(ExpandRange, RangeTakesTheFirstTwoPiecesWithZeroForNonNumbers) {
  EXPECT_EQ((ValueRange{1, 5}), ExpandRange("1-5"));
  EXPECT_EQ((ValueRange{0, 5}), ExpandRange("-5"));
  EXPECT_EQ((ValueRange{5, 0}), ExpandRange("5-"));
  EXPECT_EQ((ValueRange{1, 3}), ExpandRange("1-3-5"));
  EXPECT_EQ((ValueRange{0, 0}), ExpandRange("0-59/5"));
  EXPECT_EQ((ValueRange{0, 3}), ExpandRange("x-3"));
  EXPECT_EQ((ValueRange{0, INT32_MAX}), ExpandRange("0-2147483647"));
  EXPECT_EQ((ValueRange{0, 0}), ExpandRange("-2147483648-5"));
}

// A reversed range is neither swapped nor wrapped around: it stays 5 to 1, and a loop from first
// to last runs zero times.
TEST(ExpandRange, EndBeforeStartStandsForNothing) {
  EXPECT_TRUE(ExpandRange("5-1").empty());
  EXPECT_TRUE(ExpandRange("5-").empty());
  EXPECT_FALSE(ExpandRange("3-3").empty());
}

// --- ParseField as a whole ---

TEST(ParseField, StarAfterAListSetsEverySlot) {
  std::array<std::uint8_t, 7> slots{};
  ParseField("1", slots, 0, 6);
  ParseField("*", slots, 0, 6);
  EXPECT_THAT(slots, ElementsAre(1, 1, 1, 1, 1, 1, 1));
}

// A parse replaces what the array held; flags left over from "*" would keep all seven values on.
TEST(ParseField, ListAfterStarClearsFirst) {
  std::array<std::uint8_t, 7> slots{};
  ParseField("*", slots, 0, 6);
  ParseField("2", slots, 0, 6);
  EXPECT_THAT(slots, ElementsAre(0, 0, 1, 0, 0, 0, 0));
}

// The bounds name 100 values but the span has five slots, so only the values 1 to 5 can be stored.
// The span is a window on a larger array, whose last five elements would show an overrun.
TEST(ParseField, BoundsWiderThanTheArrayNeverWriteBeyondIt) {
  std::array<std::uint8_t, 10> storage{};
  const std::span<std::uint8_t> slots(storage.data(), 5);
  ParseField("0-100", slots, 1, 100);
  EXPECT_THAT(storage, ElementsAre(1, 1, 1, 1, 1, 0, 0, 0, 0, 0));
}

TEST(ParseField, LongTextsParseInLinearTime) {
  // 200,000 pieces, each a whole-range sweep: quick, since every range is
  // cut to the field before it is walked and the text is cut in one pass.
  std::string text;
  // Each piece has an empty start, read as 0, and the end 2147483647. Cut to the field that is 60
  // steps a piece, 12 million in all, against some 429 trillion uncut.
  for (int i = 0; i < 200000; ++i) text += "-2147483647,";
  text += "59";
  std::array<std::uint8_t, 60> slots{};
  ParseField(text, slots, 0, 59);
  for (auto slot : slots) EXPECT_EQ(1, slot);
}

// Builds the expected flags by fetching each piece by its index, then requires the parser's own
// cutting to agree, empty pieces included.
TEST(ParseField, PiecesAreThoseOfGetPiece) {
  const std::string text = "1,,2-4,x,  7,9 ,-";
  const int count = CountChar(text, ',') + 1;
  EXPECT_EQ(7, count);
  std::array<std::uint8_t, 60> expected{};
  for (int i = 0; i < count; ++i) {
    const ValueRange range = ExpandRange(GetPiece(i, ',', text));
    // A piece read as -1 is clamped to the run from 0 to -1, which takes no step.
    for (int v = std::max(range.first, 0); v <= std::min(range.last, 59); ++v) expected[v] = 1;
  }
  std::array<std::uint8_t, 60> slots{};
  ParseField(text, slots, 0, 59);
  EXPECT_EQ(expected, slots);
  // Slot 0 comes from the last piece, "-", whose empty ends both count as 0. Slot 7 shows that a
  // leading blank is accepted, slot 9 that a trailing one is not.
  EXPECT_EQ(1, slots[0]);
  EXPECT_EQ(1, slots[7]);
  EXPECT_EQ(0, slots[9]);
}

}  // namespace
}  // namespace zarn
