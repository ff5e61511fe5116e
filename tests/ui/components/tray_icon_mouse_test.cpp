/*
 * Checks what the notification-area icon does with the mouse messages its callback window
 * receives: it opens a menu, raises an event, or waits to tell a click from a double click. Each
 * test makes an icon, sends messages with Notify and compares the events or the calls of a
 * recording menu. Presses, releases and moves are answered inside Notify, while a click comes only
 * after the double-click time, so tests about clicks must pump messages. The later tests destroy
 * icons, owners and menus in the middle of such calls and check that nothing reaches what is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32_handle.h"
#include "tests/ui/components/tray_icon_fixture.h"
#include "ui/components/TrayIcon.h"

namespace zarn::uitest {

namespace {

using Strings = std::vector<std::string>;

// At turns this into " 321,123", the end of every event text that carries a position.
constexpr POINT kPointer{321, 123};

// Another top-level window to take the foreground from the host; one for
// the run, as destroying a visible window costs Wine seconds here.
HWND OtherWindow() {
  static UniqueWindow window(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 900,
                                             0, 50, 50, nullptr, nullptr, nullptr, nullptr));
  return window.Get();
}

// Runs a function when a posted WM_APP reaches it: something that happens
// while the icon lets waiting messages run.
class TPostedAction : public TWindow {
 public:
  // The window is message-only, so it takes no part in the foreground changes under test. A test
  // may make two of these, so the class name is registered again while it already exists.
  explicit TPostedAction(std::function<void()> action) : FAction(std::move(action)) {
    RegisterWindowClass({.name = L"ZarnTestPostedAction"});
    TCreateArgs args;
    args.parent = HWND_MESSAGE;
    CreateHandle(L"ZarnTestPostedAction", args);
  }
  // Posted rather than sent: the action must not run here but later, when the code under test
  // handles waiting messages.
  void Post() { PostMessageW(Handle(), WM_APP, 0, 0); }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) {
      FAction();
      return 0;
    }
    return TWindow::WndProc(message, wParam, lParam);
  }

 private:
  std::function<void()> FAction;
};

// The leading space joins the position to an event text: "move {}" becomes "move {} 321,123".
std::string At(POINT point) {
  std::string text(1, ' ');
  text += std::to_string(point.x);
  text += ',';
  text += std::to_string(point.y);
  return text;
}

}  // namespace

// Mouse tests run with the pointer at a known place and a short double-click time.
class TrayIconMouseTest : public TrayIconTest {
 protected:
  void SetUp() override {
    TrayIconTest::SetUp();
    // The double-click time is a setting of the whole session, so the old value is read before it
    // is changed and put back in TearDown.
    FSavedDoubleClickTime = GetDoubleClickTime();
    SetDoubleClickTime(150);
    SetCursorPos(kPointer.x, kPointer.y);
  }
  void TearDown() override {
    SetDoubleClickTime(FSavedDoubleClickTime);
    TrayIconTest::TearDown();
  }

  // Long enough for any click wait to have ended.
  static DWORD AfterTheWait() { return 2 * (GetDoubleClickTime() + 50); }

  // The release is what starts the wait for a click; some tests therefore send WM_LBUTTONUP alone.
  void Click(const TTrayIcon& icon) {
    Notify(icon, WM_LBUTTONDOWN);
    Notify(icon, WM_LBUTTONUP);
  }

 private:
  UINT FSavedDoubleClickTime = 0;
};

class TrayIconMenuTest : public TrayIconMouseTest, public testing::WithParamInterface<UINT> {};

TEST_P(TrayIconMenuTest, APressOpensTheSharedMenuAtThePointerWithTheOwnerInFront) {
  // The main window's way: one menu for both buttons, no events.
  auto icon = MakeIcon();
  TRecordingPopupMenu menu;
  icon->SetLBPopupMenu(&menu);
  icon->SetRBPopupMenu(&menu);
  // The host must not be in front already, or the foreground check below would pass without the
  // icon having done anything.
  ASSERT_TRUE(SetForegroundWindow(OtherWindow()));
  ASSERT_EQ(OtherWindow(), GetForegroundWindow());
  ASSERT_TRUE(SetCursorPos(kPointer.x, kPointer.y));

  Notify(*icon, GetParam());

  // Nothing was pumped since Notify, so the menu was opened inside the handling of the press
  // itself.
  ASSERT_EQ(1u, menu.calls.size());
  EXPECT_EQ(HostHandle(), menu.calls[0].window);
  EXPECT_EQ(kPointer.x, menu.calls[0].at.x);
  EXPECT_EQ(kPointer.y, menu.calls[0].at.y);
  EXPECT_EQ(HostHandle(), menu.calls[0].foreground);
  EXPECT_EQ(std::vector<HMENU>{menu.Handle()}, Host().openedMenus);

  // Releases and double clicks show nothing.
  for (UINT message : {WM_LBUTTONUP, WM_RBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK}) {
    Notify(*icon, message);
  }
  // With the 150 ms set in SetUp this is 2 * (150 + 50) = 400 ms, enough for a late click to show
  // itself.
  PumpFor(AfterTheWait());
  EXPECT_EQ(1u, menu.calls.size());
  EXPECT_EQ(1u, Host().openedMenus.size());
}

INSTANTIATE_TEST_SUITE_P(Buttons, TrayIconMenuTest, testing::Values(WM_LBUTTONDOWN, WM_RBUTTONDOWN),
                         [](const testing::TestParamInfo<UINT>& info) {
                           return info.param == WM_LBUTTONDOWN ? "Left" : "Right";
                         });

// One message with the settings it meets and the outcome. The event text leaves out the position,
// which the test adds.
struct TMessageCase {
  const char* name;
  UINT message;
  bool autoPopup;
  bool withMenus;
  std::string event;  // empty: none
  bool opensMenu;
};

class TrayIconMessageTest : public TrayIconMouseTest,
                            public testing::WithParamInterface<TMessageCase> {};

// The recorded events include OnMouseUp, so a left release shows up as "up left" and no click
// follows it. Both buttons share one menu, so the count tells that a menu opened, not which
// property it came from.
TEST_P(TrayIconMessageTest, EachMouseMessageRaisesItsEventOrOpensItsMenu) {
  const TMessageCase& test = GetParam();
  auto icon = MakeIcon();
  TRecordingPopupMenu menu;
  RecordEvents(*icon);
  icon->SetAutoPopup(test.autoPopup);
  if (test.withMenus) {
    icon->SetLBPopupMenu(&menu);
    icon->SetRBPopupMenu(&menu);
  }

  Notify(*icon, test.message);

  EXPECT_EQ(test.event.empty() ? Strings{} : Strings{test.event + At(kPointer)}, events);
  EXPECT_EQ(test.opensMenu ? 1u : 0u, menu.calls.size());
  EXPECT_EQ(test.opensMenu ? 1u : 0u, Host().openedMenus.size());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, TrayIconMessageTest,
    testing::Values(
        TMessageCase{"LeftPressOpensTheMenu", WM_LBUTTONDOWN, true, true, "", true},
        TMessageCase{"RightPressOpensTheMenu", WM_RBUTTONDOWN, true, true, "", true},
        TMessageCase{"LeftPressWithoutAutoPopup", WM_LBUTTONDOWN, false, true, "down left {left}", false},
        TMessageCase{"RightPressWithoutAutoPopup", WM_RBUTTONDOWN, false, true, "down right {right}", false},
        TMessageCase{"LeftPressWithoutMenu", WM_LBUTTONDOWN, true, false, "down left {left}", false},
        TMessageCase{"MiddlePressNeverOpensAMenu", WM_MBUTTONDOWN, true, true, "down middle {middle}", false},
        TMessageCase{"LeftRelease", WM_LBUTTONUP, true, true, "up left {left}", false},
        TMessageCase{"RightRelease", WM_RBUTTONUP, true, true, "up right {right}", false},
        TMessageCase{"MiddleRelease", WM_MBUTTONUP, true, true, "up middle {middle}", false},
        TMessageCase{"Move", WM_MOUSEMOVE, true, true, "move {}", false},
        TMessageCase{"RightDoubleClick", WM_RBUTTONDBLCLK, true, true, "", false},
        TMessageCase{"MiddleDoubleClick", WM_MBUTTONDBLCLK, true, true, "", false},
        TMessageCase{"Wheel", WM_MOUSEWHEEL, true, true, "", false}),
    [](const testing::TestParamInfo<TMessageCase>& info) { return std::string(info.param.name); });

TEST_F(TrayIconMouseTest, DisabledIgnoresEveryMessageAndDropsAPendingClick) {
  auto icon = MakeIcon();
  TRecordingPopupMenu menu;
  RecordEvents(*icon);
  // A handler for OnMouseUp would take the place of the click, and no click would wait.
  icon->OnMouseUp = nullptr;
  Notify(*icon, WM_LBUTTONUP);  // a click now waits
  icon->SetLBPopupMenu(&menu);
  icon->SetRBPopupMenu(&menu);

  // Disabling has to end the wait begun above as well as refuse new messages; otherwise "click"
  // would turn up in the 400 ms below.
  icon->SetEnabled(false);
  for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                       WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP}) {
    Notify(*icon, message);
  }
  PumpFor(AfterTheWait());
  EXPECT_EQ(Strings{}, events);
  EXPECT_EQ(0u, menu.calls.size());
  EXPECT_TRUE(Host().openedMenus.empty());

  // Enabled again, a click counts once more.
  events.clear();
  icon->SetEnabled(true);
  icon->SetLBPopupMenu(nullptr);
  Notify(*icon, WM_LBUTTONUP);
  EXPECT_TRUE(PumpUntil([&] { return !events.empty(); }, 5000));
  EXPECT_EQ(Strings{"click"}, events);
}

TEST_F(TrayIconMouseTest, ASingleClickRaisesOnClickOnceAfterTheDoubleClickTime) {
  auto icon = MakeIcon();
  RecordEvents(*icon);
  icon->OnMouseUp = nullptr;
  icon->OnMouseDown = nullptr;

  // Taken before the click, so that the span measured covers the whole wait. The unsigned
  // subtraction below stays right even when the tick count wraps.
  const DWORD released = GetTickCount();
  Click(*icon);
  Pump();
  EXPECT_EQ(Strings{}, events) << "raised before the double-click time";
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }, 5000));
  EXPECT_GE(GetTickCount() - released, GetDoubleClickTime());
  // Goes on pumping after the first click to show that no second one follows from the same
  // release.
  PumpFor(AfterTheWait());
  EXPECT_EQ(Strings{"click"}, events);

  // The next click is a click of its own.
  Click(*icon);
  PumpFor(AfterTheWait());
  EXPECT_EQ((Strings{"click", "click"}), events);
}

TEST_F(TrayIconMouseTest, ADoubleClickRaisesOnlyOnDblClickAndEndsTheWait) {
  auto icon = MakeIcon();
  RecordEvents(*icon);
  icon->OnMouseUp = nullptr;
  icon->OnMouseDown = nullptr;

  Click(*icon);
  // Windows reports a double click as press, release, double click, release. The third message
  // raises the event at once, and the last release must not start a new wait.
  Notify(*icon, WM_LBUTTONDBLCLK);
  EXPECT_EQ(Strings{"dblclick"}, events);
  Notify(*icon, WM_LBUTTONUP);
  // Each wait has a thread of its own. It must have ended by now, not merely have been told to
  // end.
  EXPECT_EQ(threadsBefore, ThreadCount()) << "the wait outlived the double click";
  PumpFor(AfterTheWait());
  EXPECT_EQ(Strings{"dblclick"}, events);
}

TEST_F(TrayIconMouseTest, OnMouseUpTakesThePlaceOfOnClick) {
  auto icon = MakeIcon();
  RecordEvents(*icon);
  icon->OnMouseDown = nullptr;

  Click(*icon);
  // The choice is made at the release: with OnMouseUp set, no thread is started at all.
  EXPECT_EQ(threadsBefore, ThreadCount()) << "a click wait started";
  PumpFor(AfterTheWait());
  EXPECT_EQ(Strings{"up left {left}" + At(kPointer)}, events);
}

TEST_F(TrayIconMouseTest, APendingClickDiesWithItsIconAndDoesNotReachTheNextOneWithItsNumber) {
  auto icon = MakeIcon();
  icon->OnClick = [this](TTrayIcon&) { events.push_back("old click"); };
  Click(*icon);
  // The click is still waiting here. The next icon gets number 1 again, so a late click that was
  // matched by number alone would raise "new click".
  icon.reset();

  auto successor = MakeIcon();
  ASSERT_EQ(1u, successor->IconId());
  successor->OnClick = [this](TTrayIcon&) { events.push_back("new click"); };
  PumpFor(AfterTheWait());
  EXPECT_EQ(Strings{}, events);
}

TEST_F(TrayIconMouseTest, IconsOfAnotherOwnerKeepWorkingAfterTheFirstIconGoes) {
  class TOtherOwner : public TWindow {
   public:
    TOtherOwner() {
      RegisterWindowClass({.name = L"ZarnTestOtherOwner"});
      TCreateArgs args;
      args.parent = HWND_MESSAGE;
      CreateHandle(L"ZarnTestOtherOwner", args);
    }
  };
  auto first = MakeIcon();
  first->SetVisible(true);
  // The callback window is shared by the icons of all owners, so it may not depend on the first
  // icon or its owner.
  const HWND callbackWindow = sent.back().data.hWnd;
  {
    // The owner is declared before its icon, so the icon goes first at the end of the block. As it
    // is the last one, the callback window goes with it.
    TOtherOwner otherOwner;
    const auto ownedOther = MakeIdlePtr<TTrayIcon>(&otherOwner);
    TTrayIcon& other = *ownedOther;
    other.Icon().SetHandle(NewIconPicture());
    other.SetVisible(true);
    RecordEvents(other);

    first.reset();  // with its owner, say
    EXPECT_TRUE(IsWindow(callbackWindow));
    Notify(other, WM_MOUSEMOVE);
    EXPECT_EQ(Strings{"move {}" + At(kPointer)}, events);
  }
  EXPECT_FALSE(IsWindow(callbackWindow));
}

// The messages are sent in order until the handler under test has destroyed the icon; a double
// click needs the release before it.
struct THandlerCase {
  const char* name;
  std::vector<UINT> messages;
};

class TrayIconSelfDestroyTest : public TrayIconMouseTest,
                                public testing::WithParamInterface<THandlerCase> {};

TEST_P(TrayIconSelfDestroyTest, AHandlerMayDestroyItsIcon) {
  auto icon = MakeIcon();
  icon->SetVisible(true);
  // Takes any arguments, so one function fits all four events. The note is made before the reset
  // because the handler is stored in the very icon it destroys.
  const auto destroy = [&](auto&&...) {
    events.push_back("destroyed");
    icon.reset();
  };
  icon->OnClick = destroy;
  icon->OnDblClick = destroy;
  icon->OnMouseDown = destroy;
  icon->OnMouseMove = destroy;

  for (UINT message : GetParam().messages) {
    // The handler may already have run for an earlier message, and then there is no icon left to
    // notify.
    if (icon) Notify(*icon, message);
  }
  // OnClick comes only after the wait, so this has to pump; for the other events the condition
  // holds at once.
  EXPECT_TRUE(PumpUntil([&] { return !icon; }, 5000));
  EXPECT_EQ(Strings{"destroyed"}, events);
  EXPECT_EQ("delete 1", SentMessages().back());
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, TrayIconSelfDestroyTest,
    testing::Values(THandlerCase{"OnClick", {WM_LBUTTONUP}},
                    THandlerCase{"OnDblClick", {WM_LBUTTONUP, WM_LBUTTONDBLCLK}},
                    THandlerCase{"OnMouseDown", {WM_RBUTTONDOWN}},
                    THandlerCase{"OnMouseMove", {WM_MOUSEMOVE}}),
    [](const testing::TestParamInfo<THandlerCase>& info) { return std::string(info.param.name); });

// The callback window goes with the last icon while the failure leaves its
// message: the failure is still shown, once.
TEST_F(TrayIconMouseTest, AHandlerThatDestroysTheLastIconAndFailsIsShownAndTheWindowGoes) {
  auto icon = MakeIcon();
  icon->SetVisible(true);
  // Kept from before the handler runs, so that the same window can be asked about once it is gone.
  const HWND callbackWindow = FindCallbackWindow();
  ASSERT_NE(nullptr, callbackWindow);
  // Nothing captured is used after the reset, as the icon that held this handler no longer exists.
  icon->OnMouseMove = [&](auto&&...) {
    icon.reset();
    throw std::runtime_error("the handler failed");
  };
  Notify(*icon, WM_MOUSEMOVE);
  EXPECT_EQ(nullptr, icon);
  EXPECT_FALSE(IsWindow(callbackWindow));
  EXPECT_EQ(Strings{"the handler failed"}, errorBoxes);
  errorBoxes.clear();
}

TEST_F(TrayIconMouseTest, WhatGoesWhileTheOwnerComesToTheFrontOpensNoMenu) {
  auto icon = MakeIcon();
  auto menu = std::make_unique<TRecordingPopupMenu>();
  icon->SetLBPopupMenu(menu.get());
  icon->SetRBPopupMenu(menu.get());

  // The action waits in the queue until the icon, bringing its owner to the front, lets messages
  // run. The menu is then gone between the press and the moment it would open.
  TPostedAction destroyMenu([&] { menu.reset(); });
  destroyMenu.Post();
  Notify(*icon, WM_LBUTTONDOWN);
  EXPECT_EQ(nullptr, menu);
  EXPECT_EQ(nullptr, icon->LBPopupMenu());
  EXPECT_TRUE(Host().openedMenus.empty());

  auto second = std::make_unique<TRecordingPopupMenu>();
  icon->SetRBPopupMenu(second.get());
  // The same gap, now with the icon itself destroyed: the menu still exists, yet it must not open
  // for an icon that is gone.
  TPostedAction destroyIcon([&] { icon.reset(); });
  destroyIcon.Post();
  Notify(*icon, WM_RBUTTONDOWN);
  EXPECT_EQ(nullptr, icon);
  EXPECT_TRUE(second->calls.empty());
  EXPECT_TRUE(Host().openedMenus.empty());
}

}  // namespace zarn::uitest
