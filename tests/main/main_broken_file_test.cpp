/*
 * Opens schedule files that are empty, cut short or wrongly nested and checks what the main window
 * tells about them. Each test writes its bytes into the fixture's folder, opens the window on that
 * path and reads the grid, the label and the status bar panel that carries the notes on guesses.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/format.h"
#include "tests/main/main_form_fixture.h"

namespace zarn::maintest {
namespace {

class MainBrokenFileTest : public MainFormTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder / name;
    wintest::WriteBytes(path, bytes);
    return path;
  }
};

// Empty, or cut off before its first task: the window says there is nothing
// to run instead of showing an empty grid.
TEST_F(MainBrokenFileTest, AFileWithoutTasksSaysSoInTheGridsPlace) {
  const struct {
    const char* name;
    std::string bytes;
    // Text expected in the panel. Columns count from 1, so in the cut file "<comm", after the 15
    // characters of "<task name='a'>", stands at column 16.
    std::string note;
  } cases[] = {
      {"empty.xml", "", ""},
      {"root.xml", "<zarntab/>", ""},
      {"cut.xml", "<zarntab>\r\n<task name='a'><comm",
       Ansi(L"設定ﾌｧｲﾙを推測で読み込みました: 2行16列: ファイルがタグの途中で終わっています(ほか 2 "
            L"か所)")},
  };
  for (const auto& c : cases) {
    TMainForm& form = Open({Write(c.name, c.bytes)});
    EXPECT_TRUE(errorBoxes.empty()) << c.name;
    EXPECT_FALSE(form.Grid.Visible()) << c.name;
    EXPECT_TRUE(form.NoTasksLabel.Visible()) << c.name;
    EXPECT_EQ(L"ﾀｽｸがありません", form.NoTasksLabel.Caption()) << c.name;
    EXPECT_EQ(c.note, form.StatusBar.PanelText(2)) << c.name;
    // Open builds the next form before it lets go of the last one, so without this two windows
    // would exist at once.
    Close();
  }
}

TEST_F(MainBrokenFileTest, TheStatusBarAndTheRowsNoteTellWhatWasReadByGuess) {
  const std::string path = Write("broken.xml",
                                 "<zarntab>\r\n<task name='a'><command>a.bat</comand></task>\r\n"
                                 "<task name='b'><command>b.bat</command></task>\r\n</zarntab>");
  TMainForm& form = Open({path});
  ASSERT_TRUE(form.Grid.Visible());
  EXPECT_FALSE(form.NoTasksLabel.Visible());
  const std::string file = Ansi(
      L"設定ﾌｧｲﾙを推測で読み込みました: 2行30列: </comand>の位置には</command>が必要です(ほか 1 "
      L"か所)");
  form.Grid.SetRow(1);
  // The panel follows the selected row once this message is handled, and sending it returns only
  // then. "</comand>" comes after 15 + 9 + 5 characters, hence column 30.
  SendMessageW(form.Handle(), WM_TASKS_UPDATED, 0, 0);
  EXPECT_EQ(file + "  " +
                Ansi(L"2行30列: </comand>の位置には</command>が必要です  2行16列: "
                     L"<command>が閉じられていません"),
            form.StatusBar.PanelText(2));
  form.Grid.SetRow(2);
  SendMessageW(form.Handle(), WM_TASKS_UPDATED, 0, 0);
  EXPECT_EQ(file, form.StatusBar.PanelText(2)) << "the well-formed task has no note of its own";
}

}  // namespace
}  // namespace zarn::maintest
