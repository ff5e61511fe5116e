/*
 * Checks how a TWindow object and its Win32 window are tied together, from creation through
 * messages to destruction in either order. Three small probe classes record what reaches their
 * hooks: one has a window class of its own, the other two subclass a system EDIT and BUTTON. The
 * control tests put the control inside a probe window, because its notifications go to the parent
 * first and must come back from there to the control's object.
 */
#include "ui/framework/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace zarn::uitest {

namespace {

class TProbeWindow : public TWindow {
 public:
  void Create(const TCreateArgs& args) {
    RegisterWindowClass({.name = L"ZarnProbeWindow"});
    TCreateArgs own = args;
    own.style = WS_CHILD | WS_VISIBLE;
    CreateHandle(L"ZarnProbeWindow", own);
  }

  HWND handleAtCreate = nullptr;
  int presses = 0;
  bool failPresses = false;

 protected:
  bool OnCreate() override {
    // Keeps the handle as seen during creation, which shows whether the object already knew its
    // window then.
    handleAtCreate = Handle();
    return true;
  }
  bool OnMouseDown(TMouseButton, TShiftState, int, int) override {
    // Counted before the throw, so a press whose handler fails is counted too.
    ++presses;
    if (failPresses) throw std::runtime_error("the handler failed");
    return true;
  }
};

// A system EDIT whose notifications to its parent come back here.
class TProbeEdit : public TWindow {
 public:
  void Create(const TCreateArgs& args) {
    TCreateArgs own = args;
    own.style = WS_CHILD | WS_VISIBLE;
    CreateSubclassed(L"EDIT", own);
  }
  std::vector<WORD> notifications;

 protected:
  bool OnReflectedCommand(WORD code) override {
    notifications.push_back(code);
    return true;
  }
};

// A system BUTTON of ours that overrides no hook: every message is the button's.
class TProbeButton : public TWindow {
 public:
  void Create(const TCreateArgs& args) {
    TCreateArgs own = args;
    own.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    own.text = L"OK";
    CreateSubclassed(L"BUTTON", own);
  }
  int clicks = 0;

 protected:
  bool OnReflectedCommand(WORD code) override {
    if (code == BN_CLICKED) ++clicks;
    // The click alone is reported as handled; for other codes the result is false.
    return code == BN_CLICKED;
  }
};

TCreateArgs Bounds() {
  TCreateArgs args;
  args.x = 0;
  args.y = 0;
  args.width = 100;
  args.height = 40;
  return args;
}

class WindowTest : public UiTest {};

TEST_F(WindowTest, TheObjectIsAttachedBeforeWmCreateAndFoundFromItsHandle) {
  TProbeWindow& window = Make<TProbeWindow>(Bounds());
  EXPECT_EQ(window.Handle(), window.handleAtCreate);
  EXPECT_EQ(&window, TWindow::FromHandle(window.Handle()));

  const HWND foreign = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, HostHandle(), nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
  // An ordinary window that no TWindow was made for gives null, not a wrong object.
  EXPECT_EQ(nullptr, TWindow::FromHandle(foreign));
  DestroyWindow(foreign);
}

// The second press, with the other button, shows that the window still takes messages after the
// first handler threw. Each failure adds one entry to errorBoxes.
TEST_F(WindowTest, AnExceptionInAHandlerIsShownAndTheWindowGoesOn) {
  TProbeWindow& window = Make<TProbeWindow>(Bounds());
  window.failPresses = true;
  SendMessageW(window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(window.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(2, window.presses);
  EXPECT_EQ((std::vector<std::string>{"the handler failed", "the handler failed"}), errorBoxes);
  errorBoxes.clear();
}

TEST_F(WindowTest, AControlsNotificationGoesBackToTheControlsObject) {
  TProbeWindow& parent = Make<TProbeWindow>(Bounds());
  TCreateArgs args = Bounds();
  args.parent = parent.Handle();
  TProbeEdit& edit = Make<TProbeEdit>(args);
  SetWindowTextW(edit.Handle(), L"changed");
  // An edit control sends EN_UPDATE before it shows new text and EN_CHANGE after, so the order
  // matters here.
  EXPECT_EQ((std::vector<WORD>{EN_UPDATE, EN_CHANGE}), edit.notifications);
}

TEST_F(WindowTest, ASubclassedControlPaintsItselfTakesClicksAndKeepsItsFont) {
  TProbeWindow& parent = Make<TProbeWindow>(Bounds());
  TCreateArgs args = Bounds();
  args.parent = parent.Handle();
  TProbeButton& button = Make<TProbeButton>(args);

  // Painting: the button's face, not the blank bitmap an unpainted control leaves.
  const TRendering picture(button.Handle());
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  int facePixels = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) facePixels += picture.Pixel(x, y) == face;
  }
  // The caption and the edges use other colours, so more than half of the pixels is asked for, not
  // all of them.
  EXPECT_GT(facePixels, picture.Width() * picture.Height() / 2);

  // A press and release inside is the button's click.
  Click(button.Handle(), 10, 10);
  EXPECT_EQ(1, button.clicks);

  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(button.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The button itself stores the font, so reading it back shows that both messages got through to
  // the system control.
  EXPECT_EQ(font, reinterpret_cast<HFONT>(SendMessageW(button.Handle(), WM_GETFONT, 0, 0)));
}

// Ownership is tested from both sides. Deleting the object destroys its window; destroying the
// window first leaves the object alive with a null handle, so it doesn't keep one that Windows may
// give to another window.
TEST_F(WindowTest, TheObjectTakesItsWindowAlongAndForgetsOneDestroyedFirst) {
  auto window = std::make_unique<TProbeWindow>();
  TCreateArgs args = Bounds();
  args.parent = HostHandle();
  window->Create(args);
  const HWND handle = window->Handle();
  window.reset();
  EXPECT_FALSE(IsWindow(handle));

  TProbeWindow& survivor = Make<TProbeWindow>(Bounds());
  DestroyWindow(survivor.Handle());
  EXPECT_EQ(nullptr, survivor.Handle());
}

}  // namespace

}  // namespace zarn::uitest
