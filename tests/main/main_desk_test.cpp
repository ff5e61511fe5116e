// The window at the desk: a new schedule from the File menu, the task list
// taking the keys, and the columns' widths kept across a restart.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/scope_exit.h"
#include "engine/saving/new_schedule.h"
#include "engine/scheduler/cron_task.h"
#include "platform/ansi_text.h"
#include "tests/main/main_form_fixture.h"
#include "ui/framework/device_context.h"
#include "ui/task_dialog.h"

namespace zarn::maintest {

namespace {

constexpr char kNewFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<zarntab version=\"1.1\">\r\n"
    "</zarntab>\r\n";

// A dialog box of this thread that has a button of the given id.
struct TBoxSearch {
  int button;
  HWND found = nullptr;
};

BOOL CALLBACK FindBoxWithButton(HWND window, LPARAM search) {
  auto& wanted = *reinterpret_cast<TBoxSearch*>(search);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (std::wstring(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  if (!GetDlgItem(window, wanted.button)) return TRUE;
  wanted.found = window;
  return FALSE;
}

// The steps of one answer: the save dialog is given a name and confirmed,
// and the overwrite question that may follow is answered; when the answer
// is No, the dialog that comes back is cancelled.
struct TSaveAnswer {
  std::wstring typed;
  int overwriteAnswer = 0;  // IDYES or IDNO; 0 when no question is expected
  bool questionSeen = false;
  int step = 0;
};
TSaveAnswer* gSave = nullptr;

void CALLBACK AnswerSave(HWND, UINT, UINT_PTR, DWORD) {
  if (!gSave) return;
  if (gSave->step == 0) {
    TBoxSearch dialog{IDOK};
    EnumThreadWindows(GetCurrentThreadId(), &FindBoxWithButton, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog.found) return;
    SetDlgItemTextW(dialog.found, 0x047C /* cmb13 */, gSave->typed.c_str());
    SetDlgItemTextW(dialog.found, 0x0480 /* edt1 */, gSave->typed.c_str());
    PostMessageW(dialog.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog.found, IDOK)));
    gSave->step = gSave->overwriteAnswer ? 1 : 3;
  } else if (gSave->step == 1) {
    TBoxSearch question{IDYES};
    EnumThreadWindows(GetCurrentThreadId(), &FindBoxWithButton, reinterpret_cast<LPARAM>(&question));
    if (!question.found) return;
    gSave->questionSeen = true;
    PostMessageW(question.found, WM_COMMAND, MAKEWPARAM(gSave->overwriteAnswer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(question.found, gSave->overwriteAnswer)));
    gSave->step = gSave->overwriteAnswer == IDNO ? 2 : 3;
  } else if (gSave->step == 2) {
    TBoxSearch question{IDYES};
    EnumThreadWindows(GetCurrentThreadId(), &FindBoxWithButton, reinterpret_cast<LPARAM>(&question));
    if (question.found) return;  // the question is still closing
    TBoxSearch dialog{IDCANCEL};
    EnumThreadWindows(GetCurrentThreadId(), &FindBoxWithButton, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog.found) return;
    PostMessageW(dialog.found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog.found, IDCANCEL)));
    gSave->step = 3;
  }
}

class MainDeskTest : public MainFormTest {
 protected:
  void TearDown() override {
    gSave = nullptr;
    MainFormTest::TearDown();
  }

  // Chooses "新規作成" and answers its dialogs with save.
  void ChooseNew(TSaveAnswer& save) {
    gSave = &save;
    // The dialogs come and go inside the choice: its timer goes with it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, &AnswerSave);
    const ScopeExit stopAnswering([timer]() noexcept { KillTimer(nullptr, timer); });
    Choose(Form().FileNewItem);
    Pump();
  }
  // A schedule of count tasks, its window the active one.
  TMainForm& OpenInFront(int count) {
    TMainForm& form = Open({Schedule("keys.xml", Tasks(count))});
    SetForegroundWindow(form.Handle());
    Pump();
    return form;
  }
  // The task dialog for a new task, or nullptr when none opened.
  TTaskDialog* OpenAddDialog() {
    Form().ActionTaskAddExecute();
    TTaskDialog* dialog = Form().TaskDialog.get();
    return dialog && dialog->Showing() ? dialog : nullptr;
  }
  // Adds a task through the dialog, as OK does.
  void AddTask(const std::wstring& name, const std::wstring& command) {
    TTaskDialog* dialog = OpenAddDialog();
    ASSERT_NE(nullptr, dialog);
    dialog->Fields[tvName].SetText(name);
    dialog->Fields[tvCommand].SetText(command);
    SendMessageW(dialog->OkButton.Handle(), BM_CLICK, 0, 0);
    Pump();
  }
  std::vector<TTaskSpec> Tasks(int count) {
    std::vector<TTaskSpec> tasks;
    for (int i = 1; i <= count; ++i) tasks.push_back({"task" + std::to_string(i)});
    return tasks;
  }
};

TEST_F(MainDeskTest, NewItemStandsBeforeOpenAndMakesAnEmptyUtf8ScheduleOpenedAtOnce) {
  TMainForm& form = Open();
  ASSERT_NE(nullptr, form.FileNewItem);
  EXPECT_EQ(L"新規作成(&N)...", form.ActionFileNew.Caption());
  // In the menu the window shows, not only in our list.
  const HMENU fileMenu = GetSubMenu(GetMenu(form.Handle()), 0);
  EXPECT_EQ(form.FileNewItem->Command(), GetMenuItemID(fileMenu, 0));
  EXPECT_EQ(form.FileOpenItem->Command(), GetMenuItemID(fileMenu, 1));
  EXPECT_EQ(std::string(kNewFile), NewScheduleBytes());

  const std::string path = folder / "new.xml";
  TSaveAnswer save{AnsiToWide(folder / "new")};  // typed without ".xml"
  ChooseNew(save);

  EXPECT_EQ(kNewFile, wintest::ReadBytes(path));
  EXPECT_EQ(path, form.ScheduleFileName());
  EXPECT_TRUE(form.ScheduleLoaded());
  EXPECT_TRUE(form.Manager().Tasks().empty());
  EXPECT_TRUE(form.ActionTaskAdd.Enabled());

  AddTask(L"最初", L"first.exe");
  ASSERT_EQ(1u, form.Manager().Tasks().size());
  EXPECT_EQ(TaskTextOfWide(L"最初"), form.Manager().Tasks()[0]->Name());
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<zarntab version=\"1.1\">\r\n"
      "  <task name=\"\xE6\x9C\x80\xE5\x88\x9D\">\r\n"
      "    <command>first.exe</command>\r\n"
      "  </task>\r\n"
      "</zarntab>\r\n",
      wintest::ReadBytes(path));
}

TEST_F(MainDeskTest, AnExistingFileIsReplacedOnlyAfterAYes) {
  const std::string existing = Schedule("kept.xml", Tasks(2));
  const std::string before = wintest::ReadBytes(existing);
  TMainForm& form = Open({existing});

  TSaveAnswer no{AnsiToWide(existing), IDNO};
  ChooseNew(no);
  EXPECT_TRUE(no.questionSeen);
  EXPECT_EQ(before, wintest::ReadBytes(existing));
  EXPECT_EQ(2u, form.Manager().Tasks().size());

  TSaveAnswer yes{AnsiToWide(existing), IDYES};
  ChooseNew(yes);
  EXPECT_TRUE(yes.questionSeen);
  EXPECT_EQ(kNewFile, wintest::ReadBytes(existing));
  // The old contents stay beside it, as a save keeps them.
  EXPECT_EQ(before, wintest::ReadBytes(existing + ".bak"));
  EXPECT_TRUE(form.Manager().Tasks().empty());
}

TEST_F(MainDeskTest, AFileThatCannotBeWrittenIsAnErrorBoxAndNothingElseChanges) {
  const std::string existing = Schedule("running.xml", Tasks(1));
  TMainForm& form = Open({existing, "--auto-start"});
  ASSERT_TRUE(form.Manager().Enabled());
  const std::string caption = form.Caption();
  const std::string path = folder / "no such folder\\new.xml";

  TSaveAnswer save{AnsiToWide(path)};
  // A folder that is not there: the dialog itself refuses such a name, so
  // the action is given it the way a failing disk would.
  form.NewFileDialog.Options &= ~static_cast<DWORD>(OFN_PATHMUSTEXIST);
  ChooseNew(save);

  ASSERT_EQ(1u, errorBoxes.size());
  EXPECT_EQ(0u, errorBoxes[0].find(Ansi(L"設定ファイル[") + path + Ansi(L"]を作成できませんでした。\n")))
      << errorBoxes[0];
  errorBoxes.clear();
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
  EXPECT_TRUE(form.Manager().Enabled());
  EXPECT_EQ(existing, form.ScheduleFileName());
  EXPECT_EQ(caption, form.Caption());
  EXPECT_EQ(1u, form.Manager().Tasks().size());
}

TEST_F(MainDeskTest, NewFileWhileRunningStopsTheSchedulerAsAnOpenDoes) {
  const std::string running = Schedule("running.xml", Tasks(1));
  TMainForm& form = Open({running, "--auto-start"});
  ASSERT_TRUE(form.Manager().Enabled());
  const std::string path = folder / "second.xml";

  TSaveAnswer save{AnsiToWide(path)};
  ChooseNew(save);

  EXPECT_FALSE(form.Manager().Enabled());
  EXPECT_EQ(path, form.ScheduleFileName());
  EXPECT_EQ(Title() + " [ " + path + " ]", form.Caption());
}

TEST_F(MainDeskTest, AddWorksOnARootWrittenAsOneEmptyTag) {
  const std::string path = folder / "empty.xml";
  wintest::WriteBytes(path, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<zarntab/>\r\n");
  TMainForm& form = Open({path});
  ASSERT_TRUE(form.ScheduleLoaded());

  AddTask(L"a", L"a.exe");

  EXPECT_EQ(std::vector<std::string>{}, errorBoxes);
  ASSERT_EQ(1u, form.Manager().Tasks().size());
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
      "<zarntab>\r\n"
      "  <task name=\"a\">\r\n"
      "    <command>a.exe</command>\r\n"
      "  </task>\r\n"
      "</zarntab>\r\n",
      wintest::ReadBytes(path));
}

// --- The keyboard ---

TEST_F(MainDeskTest, TheTaskListHasTheFocusWhenTheWindowOpensAndAfterEachFill) {
  TMainForm& form = OpenInFront(3);
  EXPECT_EQ(form.Grid.Handle(), GetFocus());
  // A check's refill hides the grid for a moment: the focus comes back.
  form.WMTasksUpdated();
  EXPECT_EQ(form.Grid.Handle(), GetFocus());
  // So does a click on the window's own background, the button's panel.
  SetFocus(form.Handle());
  EXPECT_EQ(form.Grid.Handle(), GetFocus());
}

struct TKeyCase {
  WORD key;
  int expectedRow;
};

TEST_F(MainDeskTest, ArrowsHomeEndAndPagesMoveTheSelectionAtOnce) {
  TMainForm& form = OpenInFront(40);
  ASSERT_EQ(1, form.Grid.Row());
  const int page = form.Grid.VisibleRowCount();
  ASSERT_GT(page, 1);
  const int column = form.Grid.Col();
  const TKeyCase cases[] = {
      {VK_DOWN, 2},         {VK_DOWN, 3},    {VK_UP, 2},   {VK_END, 40}, {VK_PRIOR, 40 - page},
      {VK_HOME, 1},         {VK_NEXT, 1 + page},
  };
  for (const TKeyCase& c : cases) {
    Press(c.key);
    EXPECT_EQ(c.expectedRow, form.Grid.Row()) << "key " << c.key;
    // The list moves by rows: Home and End keep the column.
    EXPECT_EQ(column, form.Grid.Col()) << "key " << c.key;
  }
  // The selected task follows: the edit action has it.
  EXPECT_EQ("task" + std::to_string(1 + page), form.View->GetSelectedTask()->Name());
}

TEST_F(MainDeskTest, TheFocusComesBackToTheListAfterTheTaskDialog) {
  TMainForm& form = OpenInFront(3);
  TTaskDialog* dialog = OpenAddDialog();
  ASSERT_NE(nullptr, dialog);
  SendMessageW(dialog->CancelButton.Handle(), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(form.Grid.Handle(), GetFocus());
  Press(VK_DOWN);
  EXPECT_EQ(2, form.Grid.Row());
}

TEST_F(MainDeskTest, AfterABalloonsClickAnOpenDialogKeepsTakingKeys) {
  TMainForm& form = OpenInFront(3);
  TTaskDialog* dialog = OpenAddDialog();
  ASSERT_NE(nullptr, dialog);
  const HWND name = dialog->Fields[tvName].Handle();
  ASSERT_EQ(name, GetFocus());

  form.BalloonClick();
  Pump();

  EXPECT_EQ(dialog->Handle(), GetForegroundWindow());
  EXPECT_EQ(name, GetFocus());
  // A key typed now reaches the dialog's box.
  PostMessageW(GetFocus(), WM_CHAR, L'x', 1);
  PumpKeys();
  EXPECT_EQ(L"x", dialog->Fields[tvName].Text());
  SendMessageW(dialog->CancelButton.Handle(), BM_CLICK, 0, 0);
  Pump();
}

// --- The columns' widths ---

TEST_F(MainDeskTest, ColumnWidthsAreKeptInDesignPixelsAndRestored) {
  const std::string schedule = Schedule("widths.xml", Tasks(2));
  TMainForm& form = Open({schedule});
  form.Grid.SetColWidths(TTaskListView::tcName, TForm::Scale(180));
  form.Grid.SetColWidths(TTaskListView::tcCommand, TForm::Scale(40));
  Close();
  const std::string text = SettingsText();
  EXPECT_NE(std::string::npos, text.find("ColWidthName=180\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find("ColWidthCommand=40\r\n")) << text;
  // A column left as it was is not written.
  EXPECT_EQ(std::string::npos, text.find("ColWidthParameter")) << text;

  TMainForm& again = Open({schedule});
  EXPECT_EQ(TForm::Scale(180), again.Grid.ColWidths(TTaskListView::tcName));
  EXPECT_EQ(TForm::Scale(40), again.Grid.ColWidths(TTaskListView::tcCommand));
  EXPECT_EQ(TForm::Scale(128), again.Grid.ColWidths(TTaskListView::tcParameter));
  // Back to its first width, a column's key goes.
  again.Grid.SetColWidths(TTaskListView::tcName, TForm::Scale(100));
  Close();
  EXPECT_EQ(std::string::npos, SettingsText().find("ColWidthName")) << SettingsText();
  EXPECT_NE(std::string::npos, SettingsText().find("ColWidthCommand=40\r\n")) << SettingsText();
}

TEST_F(MainDeskTest, AnUnreadableOrOutOfBoundsWidthIsIgnored) {
  const struct {
    const char* saved;
    int expected;  // design pixels
  } cases[] = {{"150", 150}, {"0x50", 80}, {"wide", 100}, {"", 100}, {"0", 100}, {"7", 100}, {"8", 8},
               {"2000", 2000}, {"2001", 100}, {"-120", 100}};
  for (const auto& c : cases) {
    WriteSettings(std::string("[Position]\r\nColWidthName=") + c.saved + "\r\n");
    TMainForm& form = Open();
    EXPECT_EQ(TForm::Scale(c.expected), form.Grid.ColWidths(TTaskListView::tcName)) << c.saved;
    Close();
  }
}

TEST_F(MainDeskTest, ADoubleClickOnAHeaderBorderFitsTheColumnAndRunsNoTask) {
  std::vector<TTaskSpec> tasks = Tasks(2);
  tasks[1].name = "a name much wider than its column";
  TMainForm& form = Open({Schedule("fit.xml", tasks)});
  const RECT header = form.Grid.CellRect(TTaskListView::tcName, 0);
  const int before = form.Grid.ColWidths(TTaskListView::tcName);
  const LPARAM at = MAKELPARAM(header.right, (header.top + header.bottom) / 2);
  SendMessageW(form.Grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(form.Grid.Handle(), WM_LBUTTONUP, 0, at);
  SendMessageW(form.Grid.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(form.Grid.Handle(), WM_LBUTTONUP, 0, at);

  TWindowDC screen(form.Grid.Handle());
  TCanvasAttachment attached(form.Grid.Canvas(), screen.Handle());
  const int needed = form.Grid.Canvas().TextWidth(tasks[1].name) + form.Grid.Canvas().TextWidth("X") + 1;
  EXPECT_GT(needed, before);
  EXPECT_EQ(needed, form.Grid.ColWidths(TTaskListView::tcName));
  // No task ran: nothing was launched.
  for (const auto& task : form.Manager().Tasks()) EXPECT_EQ(0, task->RunCount()) << task->Name();
}

}  // namespace

}  // namespace zarn::maintest
