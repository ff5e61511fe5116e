#include "ui/framework/popup_menu.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/ui_fixture.h"

namespace zarn::uitest {

namespace {

// A top-level window of ours that is no form: it chooses the first item of
// any menu tracked for it with the keyboard, and counts the commands it gets.
class TMenuOwner : public TWindow {
 public:
  void Create(const TCreateArgs& args) {
    RegisterWindowClass({.name = L"ZarnMenuOwner"});
    TCreateArgs own = args;
    own.style = WS_POPUP | WS_VISIBLE;
    own.parent = nullptr;
    CreateHandle(L"ZarnMenuOwner", own);
  }
  static constexpr UINT_PTR kBound = 1;
  int commands = 0;
  bool timedOut = false;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_INITMENUPOPUP:
        PostMessageW(Handle(), WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(Handle(), WM_KEYDOWN, VK_RETURN, 0);
        // A menu loop that takes no keys ends here instead of waiting forever.
        SetTimer(Handle(), kBound, 5000, nullptr);
        return 0;
      case WM_TIMER:
        if (wParam != kBound) break;
        KillTimer(Handle(), kBound);
        timedOut = true;
        EndMenu();
        return 0;
      default:
        break;
    }
    return TWindow::WndProc(message, wParam, lParam);
  }
  bool OnCommand(WORD /*id*/, WORD /*code*/, HWND /*control*/) override {
    ++commands;
    return true;
  }
};

class PopupMenuTest : public UiTest {};

TEST_F(PopupMenuTest, RunsTheChosenItemItselfWhicheverWindowItIsTrackedFor) {
  TCreateArgs args;
  args.x = 10;
  args.y = 10;
  args.width = 50;
  args.height = 50;
  TMenuOwner& owner = Make<TMenuOwner>(args);
  int first = 0;
  int second = 0;
  TPopupMenu menu;
  menu.Add(std::make_unique<TMenuItem>(L"first", [&first] { ++first; }));
  menu.Add(std::make_unique<TMenuItem>(L"second", [&second] { ++second; }));

  menu.Popup(owner.Handle(), 20, 20);
  KillTimer(owner.Handle(), TMenuOwner::kBound);
  Pump();

  ASSERT_FALSE(owner.timedOut) << "the menu loop took no keys";
  EXPECT_EQ(1, first);
  EXPECT_EQ(0, second);
  // Nothing went to the window: with a WM_COMMAND as well the item would run twice in a form.
  EXPECT_EQ(0, owner.commands);
}

}  // namespace

}  // namespace zarn::uitest
