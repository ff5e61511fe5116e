/*
 * Checks that a TWaitCursor shows the hourglass while it lives and that the default cursor returns
 * when an exception unwinds its scope.
 */
#include "ui/framework/wait_cursor.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zarn {

namespace {

TEST(WaitCursor, ShowsTheHourglassForItsScopeAlsoWhenTheScopeFails) {
  ASSERT_EQ(crDefault, ScreenCursor());
  try {
    TWaitCursor wait;
    EXPECT_EQ(crHourGlass, ScreenCursor());
    EXPECT_TRUE(ApplyScreenCursor());
    throw std::runtime_error("a step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(crDefault, ScreenCursor());
  EXPECT_FALSE(ApplyScreenCursor());
}

}  // namespace

}  // namespace zarn
