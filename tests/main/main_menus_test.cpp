/*
 * Checks the main window's menus as the system holds them, not as the form's fields describe them.
 * Shown() turns a menu handle into a list of texts that can be compared in one go, and the
 * shortcut test reads the accelerator table back and matches its commands to the menu items.
 * Captions, order and states are fixed by these lists, so a changed menu needs its list changed
 * too.
 */
#include <gtest/gtest.h>

#include "tests/main/main_form_fixture.h"
#include "tests/ui/shown_menu_item.h"

namespace zarn::maintest {

namespace {

class MainMenusTest : public MainFormTest {};

// Each item of menu as the user sees it: its text (a separator is "-") and
// "radio", "checked", "disabled" marks.
std::vector<std::wstring> Shown(HMENU menu) {
  std::vector<std::wstring> items;
  // A handle that is no menu gives a count of -1, so the loop is skipped and the list comes back
  // empty.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const uitest::TShownItem shown = uitest::Shown(menu, static_cast<UINT>(i));
    std::wstring item = (shown.type & MFT_SEPARATOR) ? L"-" : shown.text;
    // The radio mark belongs to the item's type and the check to its state, so an unselected
    // choice still reads "debug radio" while the selected one reads "info radio checked".
    if (shown.type & MFT_RADIOCHECK) item += L" radio";
    if (shown.state & MFS_CHECKED) item += L" checked";
    // MFS_DISABLED is the same value as MFS_GRAYED and covers two bits; either of them set counts
    // as disabled here.
    if (shown.state & MFS_DISABLED) item += L" disabled";
    items.push_back(item);
  }
  return items;
}

TEST_F(MainMenusTest, EveryMenuHoldsItsItemsInOrderWithCaptionsShortcutsAndStates) {
  // Opened without a schedule, which is why the items that need a file or a task are expected as
  // disabled.
  TMainForm& form = Open();
  const HMENU bar = GetMenu(form.Handle());
  EXPECT_EQ((std::vector<std::wstring>{L"ﾌｧｲﾙ(&F)", L"ﾛｸﾞ(&L)", L"ﾍﾙﾌﾟ(&H)"}), Shown(bar));
  EXPECT_EQ((std::vector<std::wstring>{L"新規作成(&N)...", L"開く(&O)\tCtrl+O", L"-", L"開始\tAlt+S disabled",
                                       L"選択中のﾀｽｸを実行\tAlt+Enter disabled", L"-", L"設定編集 disabled",
                                       L"ﾀｽｸの追加(&A)...\tCtrl+N disabled", L"ﾀｽｸの編集(&E)...\tCtrl+E disabled",
                                       L"ﾀｽｸの削除(&D) disabled", L"ﾀｽｸを無効にする(&O) disabled",
                                       L"実行中のﾀｽｸを終了(&T) disabled", L"-",
                                       L"Windowsの起動時に開始(&W) disabled", L"-", L"終了(&X)\tAlt+F4"}),
            Shown(GetSubMenu(bar, 0)));
  EXPECT_EQ((std::vector<std::wstring>{L"ﾛｸﾞﾌｧｲﾙ\tAlt+L", L"ﾛｸﾞの出力ﾚﾍﾞﾙ", L"ｲﾍﾞﾝﾄﾛｸﾞに記録 checked",
                                       L"失敗をﾊﾞﾙｰﾝで通知 checked"}),
            Shown(GetSubMenu(bar, 1)));
  // The log levels are a submenu of the second item in the log menu, hence position 1 twice.
  EXPECT_EQ((std::vector<std::wstring>{L"info radio checked", L"debug radio"}),
            Shown(GetSubMenu(GetSubMenu(bar, 1), 1)));
  EXPECT_EQ((std::vector<std::wstring>{L"ﾍﾙﾌﾟ(&H)...\tF1", L"ﾊﾞｰｼﾞｮﾝ情報(&A)..."}), Shown(GetSubMenu(bar, 2)));
  EXPECT_EQ((std::vector<std::wstring>{L"開始\tAlt+S disabled", L"ﾛｸﾞﾌｧｲﾙ\tAlt+L", L"-", L"終了(&X)\tAlt+F4",
                                       L"ｳｲﾝﾄﾞｳ表示切替", L"Windowsの起動時に開始(&W) disabled"}),
            Shown(form.ppmLB.Handle()));
  EXPECT_EQ((std::vector<std::wstring>{L"選択中のﾀｽｸを実行 disabled", L"ﾀｽｸの編集(&E)...\tCtrl+E disabled",
                                       L"ﾀｽｸの削除(&D)\tDel disabled", L"ﾀｽｸを無効にする(&O) disabled",
                                       L"実行中のﾀｽｸを終了(&T) disabled"}),
            Shown(form.ppm.Handle()));
}

TEST_F(MainMenusTest, ShortcutsReachTheirActionsThroughTheKeyboardTable) {
  const std::string schedule = Schedule("keys.xml", {{"one"}});
  TMainForm& form = Open({schedule});
  const struct {
    WORD key;
    BYTE modifiers;
    const TMenuItem* item;
  } cases[] = {
      {'O', FCONTROL, form.FileOpenItem}, {'S', FALT, form.N2},        {VK_RETURN, FALT, form.FileExecuteCurrentTaskItem},
      {'L', FALT, form.ActionShowLog1},   {VK_F1, 0, form.HelpItem},     {VK_F4, FALT, form.ExitItem},
      {'N', FCONTROL, form.FileTaskAddItem}, {'E', FCONTROL, form.FileTaskEditItem}, {VK_DELETE, 0, form.ppmTaskDelete},
  };
  const HACCEL table = form.Accelerators();
  // Without a buffer the call returns the number of entries, which sizes the vector for the real
  // copy on the next line.
  std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
  CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
  for (const auto& c : cases) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&c](const ACCEL& entry) {
      // fVirt also carries flags such as FVIRTKEY, so it is masked down to the modifiers. These
      // have to match exactly: an entry for Ctrl+Shift+O would not pass for Ctrl+O.
      return entry.key == c.key && (entry.fVirt & (FCONTROL | FALT | FSHIFT)) == c.modifiers;
    });
    // Stops before the end iterator is dereferenced below.
    ASSERT_NE(entries.end(), found) << c.key;
    EXPECT_EQ(c.item->Command(), found->cmd) << c.key;
  }
}

TEST_F(MainMenusTest, ExitFromTheMenuClosesTheWindowAndSavesTheSettings) {
  TMainForm& form = Open();
  // Taken while the window exists; afterwards only the handle is asked about.
  const HWND window = form.Handle();
  Choose(form.ExitItem);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_NE(std::string::npos, SettingsText().find("[Position]"));
}

}  // namespace

}  // namespace zarn::maintest
