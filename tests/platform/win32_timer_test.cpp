/*
 * Tests the timer with real ticks, which reach this thread only while it pumps messages: a case
 * arms the timer, pumps for a time or until a condition holds, then compares counts. What a
 * handler throws is caught at the error box hook, and RefusedTimers makes arming fail while it
 * lives. The waits of five seconds are upper bounds, while the short fixed ones give an unwanted
 * tick time to show up.
 */
#include "platform/win32_timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/error_box.h"
#include "tests/platform/message_pump_fixture.h"
#include "tests/platform/refused_timers.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using wintest::PumpMessagesFor;
using wintest::PumpMessagesUntil;

TEST(Win32Timer, StartsDisabledAndSettingTheIntervalDoesNotStartIt) {
  int ticks = 0;
  Win32Timer timer([&] { ++ticks; });
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(1000u, timer.Interval());

  timer.SetInterval(50);
  // 300 ms is six intervals, ample time for a tick if setting the interval had armed the timer.
  PumpMessagesFor(300);

  EXPECT_EQ(0, ticks);
}

TEST(Win32Timer, TicksOnThisThreadUntilDisabled) {
  const DWORD thread = GetCurrentThreadId();
  std::vector<DWORD> tickThreads;
  Win32Timer timer([&] { tickThreads.push_back(GetCurrentThreadId()); });
  timer.SetInterval(50);
  timer.SetEnabled(true);

  ASSERT_TRUE(PumpMessagesUntil([&] { return tickThreads.size() >= 3; }, 5000));
  timer.SetEnabled(false);
  // Counted after the stop. A WM_TIMER already queued when a timer is killed can still be
  // delivered, so pumping on shows that none gets through to the handler.
  const size_t ticks = tickThreads.size();
  PumpMessagesFor(300);

  EXPECT_EQ(ticks, tickThreads.size());
  EXPECT_EQ(std::vector<DWORD>(ticks, thread), tickThreads);
}

TEST(Win32Timer, NeverTicksOnceDestroyed) {
  int ticks = 0;
  auto timer = std::make_unique<Win32Timer>([&] { ++ticks; });
  timer->SetInterval(30);
  timer->SetEnabled(true);
  ASSERT_TRUE(PumpMessagesUntil([&] { return ticks > 0; }, 5000));

  timer.reset();
  const int before = ticks;
  PumpMessagesFor(200);

  EXPECT_EQ(before, ticks);
}

// The timer under test counts down 600 ms. Halfway the case acts on it and
// a reference timer starts with 450 ms: a countdown that went on ends first,
// one that restarted ends after the reference.
struct RestartCase {
  const char* name;
  std::function<void(ITimer&)> action;
  char firstTick;
  friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
};

class Win32TimerRestartTest : public ::testing::TestWithParam<RestartCase> {};

// Times from the start: a countdown that goes on ends at 600 ms and the reference at 300 + 450 =
// 750. One that restarts ends at 300 + 600 = 900, or at 950 with the new interval. Either way 150
// ms or more lie between the two, as a margin for a slow thread.
TEST_P(Win32TimerRestartTest, RestartsTheCountdownOnlyOnAChange) {
  std::string ticks;
  Win32Timer timer([&] { ticks += 'T'; });
  Win32Timer reference([&] { ticks += 'R'; });
  timer.SetInterval(600);
  timer.SetEnabled(true);
  PumpMessagesFor(300);
  ASSERT_EQ("", ticks) << "the test thread was held up; the order would mean nothing";

  GetParam().action(timer);
  reference.SetInterval(450);
  reference.SetEnabled(true);
  // Waits for the T, which is the later tick in the restart cases; where it comes first, the
  // reference need not have ticked at all.
  ASSERT_TRUE(PumpMessagesUntil([&] { return ticks.find('T') != std::string::npos; }, 5000));

  EXPECT_EQ(GetParam().firstTick, ticks.front()) << ticks;
}

INSTANTIATE_TEST_SUITE_P(Changes, Win32TimerRestartTest,
                         ::testing::Values(RestartCase{"SameIntervalKeepsTheCountdown",
                                                       [](ITimer& t) { t.SetInterval(600); }, 'T'},
                                           RestartCase{"EnablingAgainKeepsTheCountdown",
                                                       [](ITimer& t) { t.SetEnabled(true); }, 'T'},
                                           RestartCase{"OtherIntervalRestartsTheCountdown",
                                                       [](ITimer& t) { t.SetInterval(650); }, 'R'},
                                           RestartCase{"DisablingAndEnablingRestartsTheCountdown",
                                                       [](ITimer& t) {
                                                         t.SetEnabled(false);
                                                         t.SetEnabled(true);
                                                       },
                                                       'R'}),
                         [](const auto& info) { return std::string(info.param.name); });

// Collects what would have gone to the error box.
class CapturedErrorBoxes {
 public:
  CapturedErrorBoxes()
      : FCapture(InstallHook(ErrorBoxHook(), [this](const std::string& text) { messages.push_back(text); })) {}
  CapturedErrorBoxes(const CapturedErrorBoxes&) = delete;
  CapturedErrorBoxes& operator=(const CapturedErrorBoxes&) = delete;

  std::vector<std::string> messages;

 private:
  // Declared after messages, so the hook is taken out before the vector it writes to is destroyed.
  THookInstall<TErrorBoxSignature> FCapture;
};

struct FailureCase {
  const char* name;
  std::function<void()> fail;
  std::string shown;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class Win32TimerFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Win32TimerFailureTest, ShowsWhatLeftTheHandlerAndTicksOn) {
  // Installed before the timer exists and removed after it is gone, so no failure can reach a real
  // box.
  const CapturedErrorBoxes boxes;
  int ticks = 0;
  Win32Timer timer([&] {
    ++ticks;
    GetParam().fail();
  });
  timer.SetInterval(50);
  timer.SetEnabled(true);

  ASSERT_TRUE(PumpMessagesUntil([&] { return ticks >= 3; }, 5000));

  EXPECT_TRUE(timer.Enabled());
  // One box for each tick: the hook returns at once, so each box counts as closed before the next
  // tick fails.
  EXPECT_EQ(std::vector<std::string>(static_cast<size_t>(ticks), GetParam().shown), boxes.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, Win32TimerFailureTest,
    ::testing::Values(FailureCase{"StandardException",
                                  [] { throw std::runtime_error("tick failed"); }, "tick failed"},
                      FailureCase{"AnythingElse", [] { throw 42; },
                                  wintest::Ansi(L"予期しないエラーが発生しました。")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Win32Timer, RepeatedFailureOpensNoSecondBoxWhileOneIsOpen) {
  int ticks = 0;
  int ticksWhileOpen = 0;
  size_t boxesWhileOpen = 0;
  std::vector<std::string> boxes;
  const auto capture = InstallHook(ErrorBoxHook(), [&](const std::string& text) {
    boxes.push_back(text);
    // Only the first box pumps; a later one returns at once, so the loops do not nest further.
    if (boxes.size() > 1) return;
    // A modal box's own message loop, open for three more ticks.
    const int before = ticks;
    // The ticks in this loop throw as well, while the first failure is still being shown. With
    // ticks at 1 on entry, the loop ends at 4.
    PumpMessagesUntil([&] { return ticks >= before + 3; }, 5000);
    ticksWhileOpen = ticks - before;
    boxesWhileOpen = boxes.size();
  });
  Win32Timer timer([&] {
    ++ticks;
    throw std::runtime_error("log directory cannot be written");
  });
  timer.SetInterval(30);
  timer.SetEnabled(true);

  // The count is expected to stay at one while the first box is open, so reaching two shows that
  // the block is lifted once it closes.
  const bool shownAgain = PumpMessagesUntil([&] { return boxes.size() >= 2; }, 5000);
  timer.SetEnabled(false);

  EXPECT_LE(3, ticksWhileOpen);  // checking goes on under the box
  EXPECT_EQ(1u, boxesWhileOpen);
  EXPECT_TRUE(shownAgain);  // once closed, the next failure shows
  EXPECT_EQ("log directory cannot be written", boxes.back());
}

struct RefusalCase {
  const char* name;
  bool runningBefore;  // the timer ticks when the system refuses
  std::function<void(ITimer&)> arm;
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class Win32TimerRefusedTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Win32TimerRefusedTest, RaisesTheSystemsMessageAndIsLeftDisabled) {
  int ticks = 0;
  Win32Timer timer([&] { ++ticks; });
  timer.SetInterval(50);
  if (GetParam().runningBefore) {
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ticks > 0; }, 5000));
  }
  std::string message;
  {
    // Scoped so that arming works again before the pumping below: a timer that tried again later
    // would then tick and be noticed.
    wintest::RefusedTimers refused;
    try {
      GetParam().arm(timer);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      message = error.what();
    }
    // One attempt: a refusal is reported at once and not retried.
    EXPECT_EQ(1, refused.calls);
  }
  const int before = ticks;
  PumpMessagesFor(300);

  EXPECT_EQ(0u, message.find("SetTimer failed: ")) << message;
  // After the prefix there must be more, the system's own text, which is not compared because its
  // language varies.
  EXPECT_LT(std::string("SetTimer failed: ").size(), message.size()) << "the system's message";
  // Holds for the timer that was ticking too: when the new interval is refused, the old one does
  // not go on.
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(before, ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Arming, Win32TimerRefusedTest,
    ::testing::Values(RefusalCase{"Enabling", false, [](ITimer& t) { t.SetEnabled(true); }},
                      RefusalCase{"OtherIntervalWhileTicking", true, [](ITimer& t) { t.SetInterval(60); }},
                      RefusalCase{"EnablingAgainAfterAStop", true,
                                  [](ITimer& t) {
                                    t.SetEnabled(false);
                                    t.SetEnabled(true);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarn
