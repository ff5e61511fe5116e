/*
 * Holds the table of shell launch results to the functions that read it. One test walks the table
 * and asks for each row again by its code; the other asks for codes that have no row and pins the
 * general texts they get.
 */
#include "engine/shell_result.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zarn {
namespace {

TEST(ShellResult, EveryRowIsAnErrorCodeOnceWithBothTexts) {
  std::set<std::int32_t> codes;
  for (const ShellResultText& row : kShellResultTexts) {
    EXPECT_FALSE(ShellSucceeded(row.code)) << row.code;
    EXPECT_TRUE(codes.insert(row.code).second) << row.code << " twice";
    // Addresses are compared, so the lookup has to return the table's own row and not a copy.
    EXPECT_EQ(&row, FindShellResult(row.code)) << row.code;
    EXPECT_EQ(row.logText, ShellResultLogText(row.code)) << row.code;
    EXPECT_EQ(row.balloonText, ShellResultBalloonText(row.code)) << row.code;
    EXPECT_EQ(u'。', row.balloonText.back()) << row.code;
    EXPECT_EQ('.', std::string(row.logText).back()) << row.code;
  }
}

TEST(ShellResult, CodesWithoutARowGetTheGeneralTexts) {
  const struct {
    std::int32_t code;
    const char* logText;
  } cases[] = {
      {33, "OK, executed. return code #33."},
      {42, "OK, executed. return code #42."},
      {1, "Some error occured. #1"},
      {7, "Some error occured. #7"},
      {-1, "Some error occured. #-1"},
  };
  // The loop confirms that -1 has no row, so its text can stand for the general one.
  const std::u16string_view general = ShellResultBalloonText(-1);
  for (const auto& c : cases) {
    EXPECT_EQ(nullptr, FindShellResult(c.code)) << c.code;
    EXPECT_EQ(c.logText, ShellResultLogText(c.code)) << c.code;
    EXPECT_EQ(general, ShellResultBalloonText(c.code)) << c.code;
  }
  for (const ShellResultText& row : kShellResultTexts) EXPECT_NE(general, row.balloonText);
}

}  // namespace
}  // namespace zarn
