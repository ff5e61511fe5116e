/*
 * Checks that one TAction drives the menu items, shortcuts and buttons bound to it. Changes are
 * made on the action, then read back from the real Win32 menu through Shown or from the button, so
 * the tests see what Windows holds and not only the objects' own fields. Commands run through
 * TMenuItem::Dispatch, which finds the item by its command number. The last test covers the
 * shortcut names printed after the captions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/shown_menu_item.h"
#include "tests/ui/ui_fixture.h"
#include "ui/framework/action.h"
#include "ui/framework/menu_item.h"
#include "ui/framework/speed_button.h"

namespace zarn::uitest {

namespace {

// Members go in reverse order: the items first, then the popup they sit in, then the actions they
// are bound to. Moving a declaration changes that order.
class ActionMenuTest : public UiTest {
 protected:
  // Counts runs of open only; the handler of fire is empty.
  int runs = 0;
  TAction open{L"開く(&O)", {'O', FCONTROL}, [this] { ++runs; }};
  TAction fire{L"実行", {}, [] {}};
  // After the action: items unbind from it when they go.
  UniqueMenu popup{CreatePopupMenu()};
  TMenuItems menu{popup.Get()};
};

TEST_F(ActionMenuTest, ABoundItemShowsTheActionsCaptionShortcutAndStateAsTheyChange) {
  TMenuItem& item = menu.Add(std::make_unique<TMenuItem>(open));
  // The action fire has no shortcut, so the Alt+Enter expected below can come only from the item's
  // own argument.
  menu.Add(std::make_unique<TMenuItem>(fire, TShortCut{VK_RETURN, FALT}));
  menu.Add(TMenuItem::Separator());

  EXPECT_EQ(L"開く(&O)\tCtrl+O", Shown(menu.Handle(), 0).text);
  EXPECT_EQ(L"実行\tAlt+Enter", Shown(menu.Handle(), 1).text);
  EXPECT_TRUE(Shown(menu.Handle(), 2).type & MFT_SEPARATOR);

  // The items exist already, so these changes must travel from the action to the menu. The
  // shortcut stays behind the new caption.
  open.SetCaption(L"停止");
  open.SetEnabled(false);
  open.SetChecked(true);
  EXPECT_EQ(L"停止\tCtrl+O", Shown(menu.Handle(), 0).text);
  EXPECT_TRUE(Shown(menu.Handle(), 0).state & MFS_DISABLED);
  EXPECT_TRUE(Shown(menu.Handle(), 0).state & MFS_CHECKED);
  EXPECT_EQ(item.Caption(), open.Caption());

  // The radio mark is set on the item, not on the action.
  item.SetRadioItem(true);
  EXPECT_TRUE(Shown(menu.Handle(), 0).type & MFT_RADIOCHECK);
}

TEST_F(ActionMenuTest, ADisabledActionRunsFromNoMenuItemButtonOrShortcut) {
  TMenuItem& item = menu.Add(std::make_unique<TMenuItem>(open));
  TCreateArgs bounds;
  bounds.x = bounds.y = 0;
  bounds.width = 80;
  bounds.height = 30;
  TSpeedButton& button = Make<TSpeedButton>(bounds, open);
  const std::vector<ACCEL> shortcuts = menu.Accelerators();
  ASSERT_EQ(1u, shortcuts.size());
  EXPECT_EQ(FVIRTKEY | FCONTROL, shortcuts[0].fVirt);
  EXPECT_EQ('O', shortcuts[0].key);

  // Enabled: the item's command, the shortcut's command and the button run it.
  EXPECT_TRUE(TMenuItem::Dispatch(item.Command()));
  // The accelerator carries a command number too, so the shortcut takes the same path as a click
  // in the menu.
  EXPECT_TRUE(TMenuItem::Dispatch(shortcuts[0].cmd));
  SendMessageW(button.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(3, runs);
  EXPECT_EQ(L"開く(&O)", button.Caption());

  open.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(button.Handle()));
  TMenuItem::Dispatch(item.Command());
  // A disabled button ignores BM_CLICK, so the click notification is sent straight to its window,
  // to show that the action's state is checked there as well.
  SendMessageW(button.Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(button.Handle()));
  EXPECT_FALSE(open.Execute());
  // Still the three runs from before: item, shortcut and button.
  EXPECT_EQ(3, runs);

  // A disabled action still passes on its caption.
  open.SetCaption(L"停止");
  EXPECT_EQ(L"停止", button.Caption());
}

TEST_F(ActionMenuTest, ASubmenuRunsNothingAndItsItemsKeepTheirCommands) {
  TMainMenu bar;
  int clicks = 0;
  // The item has a click handler, but adding children turns it into a submenu, and Click then
  // returns false without calling it.
  TMenuItem& file = bar.Add(std::make_unique<TMenuItem>(L"ﾌｧｲﾙ(&F)", [&clicks] { ++clicks; }));
  TMenuItem& child = file.Add(std::make_unique<TMenuItem>(open));
  file.Add(std::make_unique<TMenuItem>(L"ﾊﾞｰｼﾞｮﾝ情報(&A)...", [&clicks] { ++clicks; }));

  EXPECT_EQ(file.Submenu(), GetSubMenu(bar.Handle(), 0));
  EXPECT_EQ(L"ﾌｧｲﾙ(&F)", Shown(bar.Handle(), 0).text);
  EXPECT_FALSE(file.Click());
  EXPECT_TRUE(TMenuItem::Dispatch(child.Command()));
  EXPECT_TRUE(TMenuItem::Dispatch(file.Items()[1]->Command()));
  EXPECT_EQ(1, runs);
  // This click came from the second child; the handler on file itself did not run.
  EXPECT_EQ(1, clicks);
  // The one shortcut belongs to open inside the submenu, so the collecting goes down into child
  // menus.
  EXPECT_EQ(1u, bar.Items().Accelerators().size());
}

TEST(ShortCutText, NamesModifiersAndKeys) {
  const struct {
    TShortCut shortCut;
    const wchar_t* text;
  } cases[] = {
      {{'O', FCONTROL}, L"Ctrl+O"}, {{'S', FALT}, L"Alt+S"},   {{VK_RETURN, FALT}, L"Alt+Enter"},
      {{'L', FALT}, L"Alt+L"},      {{VK_F1, 0}, L"F1"},       {{VK_F4, FALT}, L"Alt+F4"},
      {{}, L""},
  };
  // An empty shortcut gives an empty text, not a stray separator or key name.
  for (const auto& c : cases) EXPECT_EQ(c.text, ShortCutText(c.shortCut));
}

}  // namespace

}  // namespace zarn::uitest
