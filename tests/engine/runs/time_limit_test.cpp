/*
 * Checks how a written time limit becomes whole minutes and how minutes become text again. No
 * limit is an empty optional, which both empty and bad text give, so IsTimeLimitMisread is what
 * tells the two apart.
 */
#include "engine/runs/time_limit.h"

#include <gtest/gtest.h>

#include <optional>

namespace zarn {
namespace {

// Whole minutes 1 to 43200 without outer blanks; nothing is no limit, and
// anything else no limit and misread.
TEST(TimeLimit, TextsReadAsMinutesOrAsNoLimit) {
  const std::optional<std::int32_t> none;
  // The number of digits decides nothing: a long run of zeros before 42 still reads as 42, while a
  // number too big for the type must be refused and not wrap into the range.
  const struct {
    const char* text;
    std::optional<std::int32_t> minutes;
    bool misread;
  } cases[] = {
      {"", none, false},
      {"  \t", none, false},
      {"1", 1, false},
      {" 30 ", 30, false},
      {"90\r\n", 90, false},
      {"0090", 90, false},
      {"43200", 43200, false},
      {"0", none, true},
      {"000", none, true},
      {"43201", none, true},
      {"99999", none, true},
      {"-5", none, true},
      {"+5", none, true},
      {"1.5", none, true},
      {"2,5", none, true},
      {"1 0", none, true},
      {"10min", none, true},
      {"ten", none, true},
      {"0x10", none, true},
      {"$10", none, true},
      {"\xef\xbc\x95", none, true},  // a full-width 5
      {"4294967306", none, true},    // 2^32 + 10: no wrap to 10
      {"99999999999999999999999999", none, true},
      {"00000000000000000000000000042", 42, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.minutes, ReadTimeLimit(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(c.misread, IsTimeLimitMisread(c.text)) << '"' << c.text << '"';
  }
}

TEST(TimeLimit, EveryLimitReadsBackFromItsWord) {
  // Tries each limit in the range. ASSERT ends the loop at the first mismatch, which keeps one
  // mistake from printing thousands of failures.
  for (std::int32_t minutes = kTimeLimitMinMinutes; minutes <= kTimeLimitMaxMinutes; ++minutes) {
    ASSERT_EQ(minutes, ReadTimeLimit(TimeLimitWord(minutes)));
  }
  EXPECT_EQ("90", TimeLimitWord(90));
}

TEST(TimeLimit, MisreadTextIsNamedInTheLogAndInJapanese) {
  // Zero is not a way to write "no limit": it has that effect, but is reported as misread.
  EXPECT_EQ("timelimit \"0\" is read as no limit (not whole minutes from 1 to 43200)",
            DescribeTimeLimitMisread("0"));
  EXPECT_EQ(u"実行時間の上限はなしとして読まれます（1～43200分の整数ではありません）",
            DescribeTimeLimitMisreadInJapanese());
}

}  // namespace
}  // namespace zarn
