#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Every Japanese text of the program assumes the ANSI code page is Shift_JIS.
TEST(WineEnvironment, AnsiCodePageIsShiftJis) { EXPECT_EQ(932u, GetACP()); }

}  // namespace
