#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scheduler/cron_task.h"
#include "platform/ansi_text.h"
#include "platform/win32_system.h"
#include "tests/main/main_form_fixture.h"
#include "ui/task_list_view.h"

namespace zarn::maintest {
namespace {

// Names the ANSI code page cannot hold, or holds only as a look-alike.
const std::vector<std::wstring> kFullTexts = {L"donn\u00e9es", L"M\u00fasica", L"\u8fd9",
                                              L"\U00020BB7", L"\U0001F600"};

class MainFullTextTest : public MainFormTest {
 protected:
  // A UTF-8 schedule with one task per text: its name, a command in a folder
  // of that name, a parameter and a working folder holding it.
  std::string WriteUtf8Schedule() {
    std::string xml = "<?xml version='1.0' encoding='UTF-8'?>\r\n<zarntab version='1.1'>\r\n";
    for (const std::wstring& text : kFullTexts) {
      const std::string utf8 = TaskTextOfWide(text);
      xml += "<task name='" + utf8 + "'><command>C:\\" + utf8 +
             "\\run.bat</command><parameter>C:\\" + utf8 + "\\x.txt</parameter><defaultdir>C:\\" +
             utf8 + "</defaultdir><minute>5</minute></task>\r\n";
    }
    // Run by hand: the echo program, the name in full.
    xml += "<task name='" + TaskTextOfWide(L"\u8fd9 donn\u00e9es \U0001F600") + "'><command>" +
           echoProgram +
           "</command><parameter>ran</parameter><minute>5</minute></task>\r\n</zarntab>\r\n";
    const std::string path = folder / "full.xml";
    wintest::WriteBytes(path, xml);
    return path;
  }
  Win32System system;
};

TEST_F(MainFullTextTest, TheGridHoldsAndMeasuresEveryTextInFull) {
  TMainForm& form = Open({WriteUtf8Schedule()});
  ASSERT_TRUE(errorBoxes.empty());
  ASSERT_EQ(static_cast<int>(kFullTexts.size()) + 2, form.Grid.RowCount());
  for (size_t i = 0; i < kFullTexts.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const std::wstring& text = kFullTexts[i];
    const auto cell = [&](int col) { return WideOfTaskText(form.Grid.Cells(col, row)); };
    EXPECT_EQ(text, cell(TTaskListView::tcName));
    EXPECT_EQ(L"C:\\" + text + L"\\run.bat", cell(TTaskListView::tcCommand));
    EXPECT_EQ(L"C:\\" + text + L"\\x.txt", cell(TTaskListView::tcParameter));
    EXPECT_EQ(L"C:\\" + text, cell(TTaskListView::tcDefaultDir));
    // What is painted is measured as the characters themselves, not as "?".
    SIZE wide{};
    {
      const HDC dc = GetDC(form.Grid.Handle());
      const HGDIOBJ old = SelectObject(dc, form.Grid.Canvas().FontHandle());
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &wide);
      SelectObject(dc, old);
      ReleaseDC(form.Grid.Handle(), dc);
    }
    EXPECT_EQ(wide.cx, form.Grid.Canvas().TextWidth(form.Grid.Cells(TTaskListView::tcName, row)))
        << i;
  }
}

TEST_F(MainFullTextTest, TheStatusBarNamesTheTaskRunInFull) {
  TMainForm& form = Open({WriteUtf8Schedule()});
  const int row = static_cast<int>(kFullTexts.size()) + 1;
  form.Grid.SetRow(row);
  form.ActionExecuteCurrentTaskExecute();
  ASSERT_EQ((std::vector<std::string>{"ran"}), EchoLines(1));
  const TCronTask* task = form.Manager().GetLastTask();
  ASSERT_NE(nullptr, task);
  EXPECT_EQ(AnsiToWide(system.DateTimeText(task->LastRun())) +
                L": \u8fd9 donn\u00e9es \U0001F600 executed.",
            form.StatusBar.PanelWideText(0));
}

}  // namespace
}  // namespace zarn::maintest
