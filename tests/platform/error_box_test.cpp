/*
 * Exercises ShowCurrentException with a hook that collects the text of each box it is asked to
 * show. The parameterised test raises a second failure from inside the hook, the time at which a
 * box would be open, and a third once the hook has returned. Its cases differ in where the second
 * failure starts: straight in the call, or in a timer tick that a nested message loop dispatches.
 * The last test lets the hook itself throw and looks at the failure that follows.
 */
#include "platform/error_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32_timer.h"
#include "tests/platform/message_pump_fixture.h"

namespace zarn {
namespace {

using wintest::PumpMessagesUntil;

// What a window procedure's boundary does with a failure of its handler.
void FailAtABoundary(const std::string& message) {
  try {
    // Thrown and caught on the spot because ShowCurrentException takes no argument: it needs an
    // exception being handled when it is called.
    throw std::runtime_error(message);
  } catch (...) {
    ShowCurrentException();
  }
}

struct NestedCase {
  const char* name;
  // Fails somewhere while the first box is open; true once it has.
  std::function<bool()> failUnderTheBox;
  friend void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }
};

class ErrorBoxTest : public ::testing::TestWithParam<NestedCase> {};

TEST_P(ErrorBoxTest, AFailureWhileABoxIsOpenOpensNoSecondAndTheNextAfterItDoes) {
  std::vector<std::string> boxes;
  bool failedUnderTheBox = false;
  size_t boxesWhileOpen = 0;
  const auto capture = InstallHook(ErrorBoxHook(), [&](const std::string& text) {
    boxes.push_back(text);
    // A second entry must not run the nested failure again, or boxes that wrongly open would nest
    // without end. The later failure also returns here, which keeps boxesWhileOpen as counted
    // under the first box.
    if (boxes.size() > 1) return;
    failedUnderTheBox = GetParam().failUnderTheBox();
    boxesWhileOpen = boxes.size();
  });
  FailAtABoundary("a window's handler failed");
  FailAtABoundary("failed after the box was closed");

  EXPECT_TRUE(failedUnderTheBox) << "the failure under the box (the timer waited up to 5 s for two ticks)";
  EXPECT_EQ(1u, boxesWhileOpen);
  EXPECT_EQ((std::vector<std::string>{"a window's handler failed", "failed after the box was closed"}), boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ErrorBoxTest,
    ::testing::Values(NestedCase{"AnotherWindow",
                                 [] {
                                   FailAtABoundary("another window's handler failed");
                                   return true;
                                 }},
                      NestedCase{"TheTimer",
                                 [] {
                                   // The box's own message loop, in which the timer ticks.
                                   int ticks = 0;
                                   Win32Timer timer([&] {
                                     // Counted before the throw, so the wait below sees failed
                                     // ticks too. Asking for two shows that the first failure did
                                     // not stop the timer.
                                     ++ticks;
                                     throw std::runtime_error("the tick failed");
                                   });
                                   timer.SetInterval(20);
                                   timer.SetEnabled(true);
                                   return PumpMessagesUntil([&] { return ticks >= 2; }, 5000);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorBox, AHookThatFailsLeavesTheNextFailureShown) {
  std::vector<std::string> boxes;
  const auto capture = InstallHook(ErrorBoxHook(), [&](const std::string& text) {
    boxes.push_back(text);
    // The text is stored before the throw, so both calls leave a trace. If the failed box still
    // counted as open, "second" would be missing.
    if (boxes.size() == 1) throw std::runtime_error("the box could not be shown");
  });
  FailAtABoundary("first");
  FailAtABoundary("second");
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), boxes);
}

}  // namespace
}  // namespace zarn
