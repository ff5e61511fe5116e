/*
 * Presses an 80 x 30 button with mouse messages sent straight to it and checks when a press counts
 * as a run. The fixture's action adds one to runs through its callback, and Pushed reads the
 * pressed look back from the window, so each test compares what the button did with what it shows.
 * The tests cover where the pointer is let go, who keeps the keyboard focus, and what happens when
 * the mouse capture goes elsewhere.
 */
#include "ui/framework/speed_button.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/win32_handle.h"
#include "tests/ui/ui_fixture.h"
#include "ui/framework/action.h"

namespace zarn::uitest {

namespace {

struct PressCase {
  const char* name;
  POINT release;  // the button is 80 x 30, pressed at 10,10
  int runs;
  friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class SpeedButtonTest : public UiTest {
 protected:
  TSpeedButton& MakeButton() {
    TCreateArgs bounds;
    bounds.x = bounds.y = 0;
    bounds.width = 80;
    bounds.height = 30;
    return Make<TSpeedButton>(bounds, start);
  }
  bool Pushed(const TSpeedButton& button) const {
    return (SendMessageW(button.Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  }

  int runs = 0;
  // The callback counts into this fixture's runs, so a test may set runs back to 0 between presses
  // without making a new button.
  TAction start{L"開始", {'S', FALT}, [this] { ++runs; }};
};

class SpeedButtonPressTest : public SpeedButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SpeedButtonPressTest, LeavesTheFocusWhereItWasSoSpaceDoesNotPressItAgain) {
  TSpeedButton& button = MakeButton();
  const UniqueWindow edit(CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 40, 80, 20, HostHandle(),
                                          nullptr, GetModuleHandleW(nullptr), nullptr));
  // The edit has to hold the focus before the press; otherwise the later comparisons could not
  // tell a button that leaves the focus alone from one that takes it.
  SetFocus(edit.Get());
  ASSERT_EQ(edit.Get(), GetFocus());
  const POINT release = GetParam().release;

  SendMessageW(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(edit.Get(), GetFocus());
  EXPECT_TRUE(Pushed(button));
  SendMessageW(button.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
  EXPECT_EQ(GetParam().runs == 1, Pushed(button)) << "pushed only while the pointer is over it";
  SendMessageW(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));

  EXPECT_EQ(GetParam().runs, runs);
  EXPECT_FALSE(Pushed(button));
  EXPECT_EQ(nullptr, GetCapture());
  EXPECT_EQ(edit.Get(), GetFocus());
  // The space goes to whichever window has the focus now. Had the press moved it to the button,
  // the count below would show a second run.
  PressKey(GetFocus(), VK_SPACE);
  EXPECT_EQ(GetParam().runs, runs);
  EXPECT_EQ(L"開始", button.Caption());
}

// The point 70,20 is inside the 80-pixel width, so the button stays pushed and runs once; 90,20 is
// beyond the right edge, so it pops up and runs nothing.
INSTANTIATE_TEST_SUITE_P(Presses, SpeedButtonPressTest,
                         ::testing::Values(PressCase{"ReleasedOverItRunsTheAction", {70, 20}, 1},
                                           PressCase{"ReleasedBesideItRunsNothing", {90, 20}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeedButtonTest, TheMouseTakenByAnotherWindowEndsThePressWithoutARun) {
  TSpeedButton& button = MakeButton();
  SendMessageW(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  // Taking the capture makes Windows send WM_CAPTURECHANGED to the window that had it, so the
  // button-up below finds no press to finish.
  SetCapture(HostHandle());
  ReleaseCapture();
  SendMessageW(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(0, runs);
  EXPECT_FALSE(Pushed(button));
}

// Only another window taking the mouse ends the press; the button taking it
// again keeps it.
TEST_F(SpeedButtonTest, ThePressEndsOnlyWhenAnotherWindowTookTheMouse) {
  TSpeedButton& button = MakeButton();
  struct {
    HWND newCapture;
    int runs;
  } const cases[] = {{button.Handle(), 1}, {HostHandle(), 0}, {nullptr, 0}};
  for (const auto& c : cases) {
    runs = 0;
    SendMessageW(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(button.Handle(), WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(c.newCapture));
    EXPECT_EQ(c.runs == 1, Pushed(button)) << c.newCapture;
    SendMessageW(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(c.runs, runs) << c.newCapture;
    EXPECT_FALSE(Pushed(button));
    // The loop sends WM_CAPTURECHANGED by hand, which moves no real capture, so any that is still
    // held is dropped before the next case.
    ReleaseCapture();
  }
}

}  // namespace

}  // namespace zarn::uitest
