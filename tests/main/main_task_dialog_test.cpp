/*
 * Drives the task dialog from the main window as a user would, by menu items, accelerators,
 * mnemonics and typed text, and checks three things after each step: the dialog's own controls,
 * the bytes of the schedule file and the tasks the manager holds. Most tests start from the same
 * two-task file with the second task selected, open the dialog, type and press Enter or Esc.
 * Expected files are made by editing the original text in one place, so any other byte a save
 * touches makes the comparison fail. A box that waits for a reply must have its answer object set
 * up before the action that shows it. The last test builds the dialog directly to give it a chosen
 * DPI.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/calendar/next_run.h"
#include "engine/format.h"
#include "engine/scheduler/cron_task.h"
#include "engine/words/schedule_preview.h"
#include "platform/ansi_text.h"
#include "platform/win32_system.h"
#include "tests/main/main_form_fixture.h"
#include "ui/task_dialog.h"

namespace zarn::maintest {

namespace {

// An error box runs a message loop in which the owner may let the dialog go:
// only an IdlePtr may free it.
static_assert(!std::is_destructible_v<TTaskDialog>);

// The single quotes, the comment and the line ends are there to be preserved: tests compare the
// whole file, not its meaning. The first task fills nearly every field, the second leaves all but
// the minute out, so its other schedule fields read as "*". It is plain ASCII, so changing only
// the encoding name still gives a valid file.
constexpr char kTwoTasks[] =
    "<?xml version='1.0' encoding='Shift_JIS'?>\r\n"
    "<zarntab version='1.1'>\r\n"
    "  <!-- kept as it is -->\r\n"
    "  <task name='backup'><command>backup.exe</command><parameter>-q</parameter>"
    "<minute>0</minute><hour>12</hour><dayofmonth>13</dayofmonth><dayofweek>5</dayofweek></task>\r\n"
    "  <task name='report'><command>report.exe</command><minute>30</minute></task>\r\n"
    "</zarntab>\r\n";

// EnumChildWindows stops at the first FALSE, so windows of other classes are passed over with
// TRUE. The text of each label is appended without a separator, at most 255 characters of each, to
// the string whose address comes in text.
BOOL CALLBACK CollectStaticText(HWND window, LPARAM text) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (lstrcmpiW(className, L"Static") != 0) return TRUE;
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  *reinterpret_cast<std::wstring*>(text) += buffer;
  return TRUE;
}

// While it lives, the next question box of this thread is answered with
// button; its text is kept.
class TQuestionAnswer {
 public:
  // The callback holds this, so the object must stay where it was built. The text is gathered
  // first, while the box is sure to exist; the click is posted rather than sent, so the box
  // handles it in its own loop after the callback has returned.
  explicit TQuestionAnswer(int button)
      : FAnswer([this, button](HWND box) {
          EnumChildWindows(box, &CollectStaticText, reinterpret_cast<LPARAM>(&FShownText));
          PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
        }) {}

  bool Shown() const { return FAnswer.Answered(); }
  const std::wstring& ShownText() const { return FShownText; }

 private:
  std::wstring FShownText;
  // After the text it writes: the timer goes first.
  wintest::TDialogAnswer FAnswer;
};

// Copies unit by unit, which is enough because wchar_t has 16 bits on Windows; a surrogate pair
// passes through as its two halves.
std::wstring Wide(const std::u16string& text) { return {text.begin(), text.end()}; }

class MainTaskDialogTest : public MainFormTest {
 protected:
  // Opens the second task's dialog, switches the check box of value by its
  // mnemonic (the box its caption names, checked as wasChecked) and saves.
  void SwitchCheckBoxByItsKey(TTaskValue value, wchar_t key, const std::wstring& caption, bool wasChecked) {
    Choose(Form().FileTaskEditItem);
    ASSERT_NE(nullptr, Dialog());
    EXPECT_EQ(wasChecked, Dialog()->CheckBoxes[value].Checked());
    EXPECT_EQ(caption, Dialog()->CheckBoxes[value].Text());
    // Bit 29 of the last argument says that Alt is held down. The message is posted, not sent,
    // because mnemonics are handled by the message loop, which PumpKeys then runs.
    PostMessageW(GetFocus(), WM_SYSCHAR, key, 1 << 29);
    PumpKeys();
    EXPECT_EQ(Dialog()->CheckBoxes[value].Handle(), GetFocus());
    EXPECT_EQ(!wasChecked, Dialog()->CheckBoxes[value].Checked());
    Press(VK_RETURN);
  }
  // Opens the schedule of two tasks, the second row selected.
  TMainForm& OpenTwoTasks() {
    schedule = folder / "tasks.xml";
    wintest::WriteBytes(schedule, kTwoTasks);
    TMainForm& form = Open({schedule});
    // Row 0 is the heading, so row 2 is the second task, index 1 in the manager's list.
    form.Grid.SetRow(2);
    return form;
  }
  std::string FileBytes() const { return wintest::ReadBytes(schedule); }

  // The open dialog, or nullptr.
  TTaskDialog* Dialog() {
    // A dialog that is still held but no longer showing counts as closed. Tests ask again after
    // every step instead of keeping the pointer, which a save or a cancel can make stale.
    TTaskDialog* dialog = Form().TaskDialog.get();
    return dialog && dialog->Showing() ? dialog : nullptr;
  }
  // Setting the text also brings the preview, the warnings and the rewrite button up to date, as
  // the tests below rely on.
  void Type(TTaskValue field, const std::wstring& text) {
    ASSERT_NE(nullptr, Dialog());
    Dialog()->Fields[field].SetText(text);
  }
  // The selected row's cell of a column.
  std::string SelectedCell(int col) { return Form().Grid.Cells(col, Form().Grid.Row()); }

  std::string schedule;
  Win32System system;
};

TEST_F(MainTaskDialogTest, TheItemsNeedAScheduleAndEditAndDeleteASelectedTask) {
  Open();
  // Of the window open now: Close frees the first one.
  const auto states = [this] {
    return std::vector<bool>{Form().ActionTaskAdd.Enabled(), Form().ActionTaskEdit.Enabled(),
                             Form().ActionTaskDelete.Enabled()};
  };
  EXPECT_EQ((std::vector<bool>{false, false, false}), states());
  Close();
  OpenTwoTasks();
  EXPECT_EQ((std::vector<bool>{true, true, true}), states());
  // With a schedule but no task in it, a task can be added while there is none to edit or delete.
  const std::string empty = folder / "empty.xml";
  wintest::WriteBytes(empty, "<?xml version='1.0'?>\r\n<zarntab version='1.1'>\r\n</zarntab>\r\n");
  Form().OpenScheduleFile(empty);
  EXPECT_EQ((std::vector<bool>{true, false, false}), states());
  EXPECT_EQ(std::vector<std::string>{}, errorBoxes);
}

TEST_F(MainTaskDialogTest, CtrlEOpensTheSelectedTasksTextsInTheirBoxes) {
  TMainForm& form = OpenTwoTasks();
  form.Grid.SetRow(1);
  SetFocus(form.Grid.Handle());
  Press('E', FCONTROL);
  ASSERT_NE(nullptr, Dialog());
  EXPECT_EQ(L"ﾀｽｸの編集", Dialog()->Text());
  // The dialog is modal: its owner stays disabled until it closes.
  EXPECT_FALSE(IsWindowEnabled(form.Handle()));
  // In the order of the values from tvName to tvDayOfWeek, which the loop uses as the index. The
  // directory is empty and the month "*" because the file has neither element for this task.
  const std::vector<std::wstring> expected = {L"backup", L"backup.exe", L"-q", L"", L"0", L"12", L"13", L"*", L"5"};
  for (int field = tvName; field <= tvDayOfWeek; ++field) {
    EXPECT_EQ(expected[field], Dialog()->Fields[field].Text()) << field;
  }
  EXPECT_EQ(Dialog()->Fields[tvName].Handle(), GetFocus());
}

TEST_F(MainTaskDialogTest, CtrlNOpensADialogToAddATaskThatRunsEveryMinute) {
  TMainForm& form = OpenTwoTasks();
  Press('N', FCONTROL, form.Grid.Handle());
  ASSERT_NE(nullptr, Dialog());
  EXPECT_EQ(L"ﾀｽｸの追加", Dialog()->Text());
  const std::vector<std::wstring> expected = {L"", L"", L"", L"", L"*", L"*", L"*", L"*", L"*"};
  for (int field = tvName; field <= tvDayOfWeek; ++field) {
    EXPECT_EQ(expected[field], Dialog()->Fields[field].Text()) << field;
  }
}

TEST_F(MainTaskDialogTest, TypingAFieldShowsItsWordsNextRunsAndWarnings) {
  TMainForm& form = OpenTwoTasks();
  form.Grid.SetRow(1);
  Choose(form.FileTaskEditItem);
  ASSERT_NE(nullptr, Dialog());
  // A second copy of what the boxes hold, changed along with them. The expected words, runs and
  // warnings come from the same preview function the test calls itself, so this checks that the
  // dialog passes on its fields and shows the result, not the wording.
  TTaskTexts typed;
  typed.minute = "0";
  typed.hour = "12";
  typed.dayOfMonth = "13";
  typed.month = "*";
  typed.dayOfWeek = "5";
  LocalZone zone(system);
  const TSchedulePreview before = PreviewSchedule(typed, MinuteAtOrAfter(system.Now()), zone);
  EXPECT_EQ(Wide(before.words), Dialog()->WordsText.Text());

  Type(tvMinute, L"*/5");
  typed.minute = "*/5";
  const TSchedulePreview after = PreviewSchedule(typed, MinuteAtOrAfter(system.Now()), zone);
  ASSERT_FALSE(after.warnings.empty());
  EXPECT_NE(before.words, after.words);
  EXPECT_EQ(Wide(after.words), Dialog()->WordsText.Text());
  // The mark and the space before the first warning are two characters, hence the + 2; further
  // warnings may follow.
  EXPECT_EQ(L"※ " + Wide(after.warnings[0]), Dialog()->WarningsText.Text().substr(0, after.warnings[0].size() + 2));

  Type(tvMinute, L"30");
  typed.minute = "30";
  const TSchedulePreview runs = PreviewSchedule(typed, MinuteAtOrAfter(system.Now()), zone);
  ASSERT_EQ(5u, runs.nextRuns.size());
  std::wstring lines;
  for (const CalendarMinute& minute : runs.nextRuns) {
    lines += (lines.empty() ? L"" : L"\r\n") + AnsiToWide(system.DateTimeText(DateTimeOf(minute)));
  }
  EXPECT_EQ(lines, Dialog()->NextRunsText.Text());
  EXPECT_EQ(L"", Dialog()->WarningsText.Text());

  // February has no 30th, so no run can come. The day of the week is set to every value, since a
  // weekday left in place could still matter to the schedule.
  Type(tvDayOfMonth, L"30");
  Type(tvMonth, L"2");
  Type(tvDayOfWeek, L"*");
  EXPECT_EQ(0u, Dialog()->NextRunsText.Text().find(L"実行されません\r\n")) << Dialog()->NextRunsText.Text();
}

TEST_F(MainTaskDialogTest, OkSavesTheChangeAndTheGridShowsItOnTheTasksRow) {
  TMainForm& form = OpenTwoTasks();
  form.Grid.SetRow(1);
  Choose(form.FileTaskEditItem);
  Type(tvParameter, L"-v");
  Press(VK_RETURN);
  EXPECT_EQ(nullptr, Dialog());
  EXPECT_TRUE(IsWindowEnabled(form.Handle()));
  // The only difference allowed is the two characters of the parameter; quotes, comment and
  // spacing must be as before.
  std::string expected = kTwoTasks;
  expected.replace(expected.find("-q"), 2, "-v");
  EXPECT_EQ(expected, FileBytes());
  EXPECT_EQ("backup", SelectedCell(TTaskListView::tcName));
  EXPECT_EQ("-v", SelectedCell(TTaskListView::tcParameter));
}

TEST_F(MainTaskDialogTest, AnAddedTaskIsSavedAfterTheOthersAndItsRowSelected) {
  TMainForm& form = OpenTwoTasks();
  Choose(form.FileTaskAddItem);
  Type(tvName, L"aaa");
  Type(tvCommand, L"new.exe");
  Type(tvMinute, L"15");
  // Sent, so the click and the save it starts are done when the call returns.
  SendMessageW(Dialog()->OkButton.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(nullptr, Dialog());
  ASSERT_EQ(3u, form.Manager().Tasks().size());
  EXPECT_EQ("new.exe", form.Manager().Tasks()[2]->Command());
  EXPECT_EQ("15", form.Manager().Tasks()[2]->Minute());
  // The fields left alone stay every value, and the file needs none of them.
  EXPECT_EQ("*", form.Manager().Tasks()[2]->Hour());
  EXPECT_EQ("*", form.Manager().Tasks()[2]->DayOfWeek());
  // The search begins at the new command, so an hour element of the first task cannot be taken for
  // one of the added task.
  EXPECT_EQ(std::string::npos, FileBytes().find("<hour>", FileBytes().find("new.exe")));
  EXPECT_EQ("aaa", SelectedCell(TTaskListView::tcName));
  EXPECT_NE(std::string::npos, FileBytes().find("new.exe"));
  // Everything up to the closing tag of the root must open the new file unchanged, which also
  // proves that the new task comes after the old ones.
  EXPECT_EQ(0u, FileBytes().find(std::string(kTwoTasks).substr(0, std::string(kTwoTasks).find("</zarntab>"))));
}

TEST_F(MainTaskDialogTest, CancelEscAndTheCloseBoxChangeNothing) {
  const struct {
    const char* way;
    // Each function looks the dialog up when it is called, because every turn of the loop opens it
    // anew.
    std::function<void()> close;
  } ways[] = {
      {"Esc", [this] { Press(VK_ESCAPE); }},
      {"Cancel", [this] { SendMessageW(Dialog()->CancelButton.Handle(), BM_CLICK, 0, 0); }},
      {"close box",
       [this] {
         SendMessageW(Dialog()->Handle(), WM_CLOSE, 0, 0);
         PumpKeys();
       }},
  };
  TMainForm& form = OpenTwoTasks();
  for (const auto& way : ways) {
    Choose(form.FileTaskEditItem);
    ASSERT_NE(nullptr, Dialog()) << way.way;
    // Something has to be typed, or closing without a save could not be told from a save that
    // changes nothing.
    Type(tvCommand, L"other.exe");
    way.close();
    EXPECT_EQ(nullptr, Dialog()) << way.way;
    EXPECT_TRUE(IsWindowEnabled(form.Handle())) << way.way;
    EXPECT_EQ(kTwoTasks, FileBytes()) << way.way;
    EXPECT_EQ("report.exe", form.Manager().Tasks()[1]->Command()) << way.way;
  }
}

TEST_F(MainTaskDialogTest, OkWithNothingChangedClosesWithoutAReadingThatWouldResetTheCounts) {
  TMainForm& form = OpenTwoTasks();
  // The generation tells whether the tasks were read again. Comparing the file alone would miss a
  // save of equal bytes followed by a reading, which would lose the run counts.
  const std::uint64_t generation = form.Manager().TasksGeneration();
  Choose(form.FileTaskEditItem);
  Press(VK_RETURN);
  EXPECT_EQ(nullptr, Dialog());
  EXPECT_EQ(kTwoTasks, FileBytes());
  EXPECT_EQ(generation, form.Manager().TasksGeneration());
}

TEST_F(MainTaskDialogTest, OkRefusesAnEmptyCommandAndACharacterTheCodePageLacks) {
  // Two spaces count as no command. Positions are counted from 1 and by whole characters: é is the
  // fourth in "café", and after the three of "C:\" the next is also the fourth, although it takes
  // two UTF-16 units.
  const struct {
    TTaskValue field;
    std::wstring typed;
    std::wstring message;
  } cases[] = {
      {tvCommand, L"  ", L"コマンドを入力してください。"},
      {tvName, L"caf\u00e9",
       L"名前の4文字目（U+00E9）は、このシステムの文字コードにない文字です。このままでは保存も実行もできません。"},
      {tvDefaultDir, L"C:\\\U0001F600",
       L"実行ディレクトリの4文字目（U+1F600）は、このシステムの文字コードにない文字です。このままでは保存も実行もできません。"},
  };
  TMainForm& form = OpenTwoTasks();
  for (const auto& c : cases) {
    Choose(form.FileTaskEditItem);
    Type(c.field, c.typed);
    Press(VK_RETURN);
    ASSERT_NE(nullptr, Dialog()) << c.field;
    EXPECT_EQ(std::vector<std::string>{WideToAnsi(c.message)}, errorBoxes) << c.field;
    errorBoxes.clear();
    // The focus goes to the box at fault, so that it can be corrected at once.
    EXPECT_EQ(Dialog()->Fields[c.field].Handle(), GetFocus()) << c.field;
    EXPECT_EQ(kTwoTasks, FileBytes()) << c.field;
    // The refused dialog is still open and has to go before the next case can open its own.
    Press(VK_ESCAPE);
  }
}

// Only a file whose encoding holds any character takes one the code page
// lacks; the others refuse it as a Shift_JIS file does.
TEST_F(MainTaskDialogTest, OkTakesAnyCharacterOnlyWhereTheFilesEncodingHoldsIt) {
  // One character from the basic plane and two beyond it, so both the short and the surrogate form
  // have to survive the save. Where it is refused, only the first of them, the é in fourth place,
  // is reported.
  const std::wstring name = L"caf\u00e9 \U00020BB7 \U0001F600";
  const struct {
    const char* encoding;
    // The name of the encoding is matched without regard to case, as the two UTF-8 spellings show.
    bool saved;
  } cases[] = {
      {"UTF-8", true}, {"utf-8", true}, {"EUC-JP", false}, {"ISO-2022-JP", false}, {"JIS", false}};
  for (const auto& c : cases) {
    std::string bytes = kTwoTasks;
    bytes.replace(bytes.find("Shift_JIS"), 9, c.encoding);
    schedule = folder / "any.xml";
    wintest::WriteBytes(schedule, bytes);
    TMainForm& form = Open({schedule});
    form.Grid.SetRow(2);
    Choose(form.FileTaskEditItem);
    Type(tvName, name);
    Press(VK_RETURN);
    if (c.saved) {
      EXPECT_EQ(nullptr, Dialog()) << c.encoding;
      EXPECT_EQ(std::vector<std::string>{}, errorBoxes) << c.encoding;
      std::string saved = bytes;
      // Eight characters are replaced: the name report and its two quotes.
      saved.replace(saved.find("'report'"), 8, "'" + TaskTextOfWide(name) + "'");
      EXPECT_EQ(saved, FileBytes()) << c.encoding << ": saved as typed, in UTF-8";
      EXPECT_EQ(name, WideOfTaskText(SelectedCell(TTaskListView::tcName))) << c.encoding;
    } else {
      ASSERT_NE(nullptr, Dialog()) << c.encoding;
      EXPECT_EQ(std::vector<std::string>{WideToAnsi(
                    L"名前の4文字目（U+00E9）は、このシステムの文字コードにない文字です。"
                    L"このままでは保存も実行もできません。")},
                errorBoxes)
          << c.encoding;
      EXPECT_EQ(bytes, FileBytes()) << c.encoding;
      Press(VK_ESCAPE);
    }
    errorBoxes.clear();
    Close();
  }
}

TEST_F(MainTaskDialogTest, ASaveTheFileRefusesIsShownAndTheDialogStaysOpen) {
  TMainForm& form = OpenTwoTasks();
  Choose(form.FileTaskEditItem);
  // Another program changes the file meanwhile.
  const std::string changed = std::string(kTwoTasks) + "\r\n";
  // Written after the dialog opened and before OK, so the file no longer matches what was read.
  // The save must refuse instead of overwriting, and the other program's bytes must remain.
  wintest::WriteBytes(schedule, changed);
  Type(tvParameter, L"x");
  Press(VK_RETURN);
  ASSERT_NE(nullptr, Dialog());
  EXPECT_EQ(1u, errorBoxes.size());
  errorBoxes.clear();
  EXPECT_EQ(changed, FileBytes());
  Press(VK_ESCAPE);
}

TEST_F(MainTaskDialogTest, DeleteAsksFirstNoKeepsTheTaskYesDeletesIt) {
  TMainForm& form = OpenTwoTasks();
  form.Grid.SetRow(2);
  {
    // The block ends this answer before the next is set up, so that each question meets only its
    // own.
    const TQuestionAnswer no(IDNO);
    Press(VK_DELETE, 0, form.Grid.Handle());
    EXPECT_TRUE(no.Shown());
    EXPECT_EQ(L"ﾀｽｸ[report]を削除しますか？", no.ShownText());
  }
  EXPECT_EQ(kTwoTasks, FileBytes());

  const TQuestionAnswer yes(IDYES);
  Choose(form.FileTaskDeleteItem);
  EXPECT_TRUE(yes.Shown());
  std::string expected = kTwoTasks;
  const size_t line = expected.find("  <task name='report'");
  // Erases the whole line with its line end: the count runs from the start of the line to two past
  // the position of the line break.
  expected.erase(line, expected.find("\r\n", line) + 2 - line);
  EXPECT_EQ(expected, FileBytes());
  ASSERT_EQ(1u, form.Manager().Tasks().size());
  // The heading and the one task left.
  EXPECT_EQ(2, form.Grid.RowCount());
}

TEST_F(MainTaskDialogTest, EachLabelsMnemonicFocusesItsBox) {
  TMainForm& form = OpenTwoTasks();
  Choose(form.FileTaskEditItem);
  ASSERT_NE(nullptr, Dialog());
  const wchar_t letters[tvDayOfWeek + 1] = {L'n', L'c', L'p', L'd', L'm', L'h', L'y', L'o', L'w'};
  // Runs backwards because the dialog opens with the focus on the name. Going forwards, the first
  // key would find the focus already in place and prove nothing; this way each key has to move it.
  for (int field = tvDayOfWeek; field >= tvName; --field) {
    PostMessageW(GetFocus(), WM_SYSCHAR, letters[field], 1 << 29);
    PumpKeys();
    EXPECT_EQ(Dialog()->Fields[field].Handle(), GetFocus()) << static_cast<char>(letters[field]);
  }
}

// How the launch shows the program is a choice (Alt+S): a new choice is
// written into the task, and the file's own spelling stays while the choice
// is left alone.
TEST_F(MainTaskDialogTest, TheShowChoiceIsWrittenOnlyWhenChanged) {
  TMainForm& form = OpenTwoTasks();
  Choose(form.FileTaskEditItem);
  ASSERT_NE(nullptr, Dialog());
  EXPECT_EQ(0, Dialog()->Choices[tvShow].ItemIndex());
  PostMessageW(GetFocus(), WM_SYSCHAR, L's', 1 << 29);
  PumpKeys();
  EXPECT_EQ(Dialog()->Choices[tvShow].Handle(), GetFocus());
  // The third choice, index 2, is the one written as hidden. Index 0 is what a task without the
  // element shows.
  Dialog()->Choices[tvShow].SetItemIndex(2);
  Press(VK_RETURN);
  ASSERT_EQ(nullptr, Dialog());
  const std::string saved = FileBytes();
  const size_t report = saved.find("<task name='report'>");
  ASSERT_NE(std::string::npos, report);
  // The first task and all before the second must be the same bytes as before.
  EXPECT_EQ(std::string(kTwoTasks).substr(0, report), saved.substr(0, report));
  EXPECT_NE(std::string::npos, saved.find("<show>hidden</show>", report));
  ASSERT_EQ(2u, form.Manager().Tasks().size());
  EXPECT_EQ(TLaunchShow::lsHidden, form.Manager().Tasks()[1]->Show());

  // Another edit keeps the choice as the file spells it.
  std::string spelled = saved;
  // The 19 characters are the whole element. Spaces and capitals are accepted on reading, so the
  // choice still shows index 2, and the save below must not tidy them.
  spelled.replace(spelled.find("<show>hidden</show>"), 19, "<show> HIDDEN </show>");
  wintest::WriteBytes(schedule, spelled);
  form.OpenScheduleFile(schedule);
  form.Grid.SetRow(2);
  Choose(form.FileTaskEditItem);
  ASSERT_NE(nullptr, Dialog());
  EXPECT_EQ(2, Dialog()->Choices[tvShow].ItemIndex());
  Type(tvParameter, L"-v");
  Press(VK_RETURN);
  ASSERT_EQ(nullptr, Dialog());
  EXPECT_NE(std::string::npos, FileBytes().find("<show> HIDDEN </show>"));
  EXPECT_NE(std::string::npos, FileBytes().find("<parameter>-v</parameter>"));
}

// The catch-up box (Alt+K), its whole row its caption, asks for a missed
// run to be made good once: written as 1 when switched on.
TEST_F(MainTaskDialogTest, TheCatchUpCheckBoxIsReachedByItsKeyAndWritten) {
  TMainForm& form = OpenTwoTasks();
  SwitchCheckBoxByItsKey(tvCatchUp, L'k', L"PCが停止中で実行できなかった分を、次に確認したとき1回だけ実行(&K)",
                         false);
  ASSERT_EQ(nullptr, Dialog());
  // Searching from the second task's name on makes sure that the element was written into that
  // task; the first must stay without it.
  EXPECT_NE(std::string::npos, FileBytes().find("<catchup>1</catchup>", FileBytes().find("'report'")));
  ASSERT_EQ(2u, form.Manager().Tasks().size());
  EXPECT_TRUE(form.Manager().Tasks()[1]->CatchesUp());
  EXPECT_FALSE(form.Manager().Tasks()[0]->CatchesUp());
}

// The check box (Alt+E) turns the task off: written only when switched.
TEST_F(MainTaskDialogTest, TheEnabledCheckBoxIsWrittenOnlyWhenSwitched) {
  TMainForm& form = OpenTwoTasks();
  SwitchCheckBoxByItsKey(tvEnabled, L'e', L"有効(&E)", true);
  ASSERT_EQ(nullptr, Dialog());
  EXPECT_NE(std::string::npos, FileBytes().find("<enabled>0</enabled>", FileBytes().find("'report'")));
  ASSERT_EQ(2u, form.Manager().Tasks().size());
  EXPECT_FALSE(form.Manager().Tasks()[1]->Enabled());

  // Left alone, the box keeps the file's own spelling.
  std::string spelled = FileBytes();
  // The 20 characters are the whole element. The spaced 0 still reads as off, and a save that
  // changes only the parameter must leave the spaces in.
  spelled.replace(spelled.find("<enabled>0</enabled>"), 20, "<enabled> 0 </enabled>");
  wintest::WriteBytes(schedule, spelled);
  form.OpenScheduleFile(schedule);
  form.Grid.SetRow(2);
  Choose(form.FileTaskEditItem);
  ASSERT_NE(nullptr, Dialog());
  EXPECT_FALSE(Dialog()->CheckBoxes[tvEnabled].Checked());
  Type(tvParameter, L"-v");
  Press(VK_RETURN);
  ASSERT_EQ(nullptr, Dialog());
  EXPECT_NE(std::string::npos, FileBytes().find("<enabled> 0 </enabled>"));
}

// A save from the dialog while the scheduler runs: the task it changed
// starts afresh, the other keeps its counts, last run and colour, and the
// title still says the scheduler runs since when.
TEST_F(MainTaskDialogTest, ASaveWhileRunningKeepsTheOtherTasksCountsAndTheTitle) {
  TMainForm& form = OpenTwoTasks();
  form.ActionZarnStartExecute();
  ASSERT_TRUE(form.Manager().Enabled());
  const std::string title = form.Caption();
  ASSERT_NE(std::string::npos, title.find(Ansi(L" [ 実行中 "))) << title;
  // Two runs of each task by hand, so that a count kept is 2 and a count reset is 0.
  for (int run = 0; run < 2; ++run) {
    for (const auto& task : form.Manager().Tasks()) form.Manager().ExecuteByHand(*task);
  }
  // Brings the new counts and times into the grid, from whose cells the next lines take their
  // copies.
  form.WMTasksUpdated();
  form.Grid.SetRow(1);
  const std::string backupCounts = SelectedCell(TTaskListView::tcRunCounts);
  const std::string backupLastRun = SelectedCell(TTaskListView::tcLastRun);
  const std::int32_t backupResult = form.Manager().Tasks()[0]->ResultCode();
  ASSERT_EQ(2, form.Manager().Tasks()[0]->RunCount());
  // Without a time here, the later comparison would hold for two empty cells as well.
  ASSERT_NE("", backupLastRun);

  form.Grid.SetRow(2);
  Choose(form.FileTaskEditItem);
  Type(tvMinute, L"45");
  Press(VK_RETURN);
  ASSERT_EQ(nullptr, Dialog());
  ASSERT_NE(std::string::npos, FileBytes().find("<minute>45</minute>"));

  // The title carries the time the scheduler started, so an equal title shows that it was not
  // stopped and started again by the save.
  EXPECT_EQ(title, form.Caption());
  EXPECT_TRUE(form.Manager().Enabled());
  EXPECT_EQ("report", SelectedCell(TTaskListView::tcName));
  EXPECT_EQ("0:0/0", SelectedCell(TTaskListView::tcRunCounts));
  EXPECT_EQ("", SelectedCell(TTaskListView::tcLastRun));
  form.Grid.SetRow(1);
  EXPECT_EQ("backup", SelectedCell(TTaskListView::tcName));
  EXPECT_EQ(backupCounts, SelectedCell(TTaskListView::tcRunCounts));
  EXPECT_EQ(backupLastRun, SelectedCell(TTaskListView::tcLastRun));
  EXPECT_EQ(backupResult, form.Manager().Tasks()[0]->ResultCode());
  form.ActionZarnStartExecute();
}

// "ﾀｽｸを無効にする(&O)" in the context menu and the File menu turns the
// selected task off and on again, each time writing that one element alone;
// the item says what it will do to the selected task.
TEST_F(MainTaskDialogTest, TheOffItemSavesOnlyTheEnabledElementBothWays) {
  TMainForm& form = OpenTwoTasks();
  // Gives the first task a count of 1, which a reading that reset the tasks would lose.
  form.Manager().ExecuteByHand(*form.Manager().Tasks()[0]);
  form.Grid.SetRow(2);
  // A function, as the caption changes with the state of the selected task and has to be read
  // again after each choice.
  const auto caption = [&] { return form.ActionTaskEnable.Caption(); };
  EXPECT_EQ(L"ﾀｽｸを無効にする(&O)", caption());
  EXPECT_TRUE(form.ActionTaskEnable.Enabled());

  Choose(form.ppmTaskEnable);

  // A new line in the task's indentation, as every new element of a save.
  std::string off = kTwoTasks;
  off.insert(off.find("</task>", off.find("'report'")), "\r\n    <enabled>0</enabled>\r\n  ");
  EXPECT_EQ(off, FileBytes());
  ASSERT_EQ(2u, form.Manager().Tasks().size());
  EXPECT_FALSE(form.Manager().Tasks()[1]->Enabled());
  EXPECT_EQ("report", SelectedCell(TTaskListView::tcName));
  EXPECT_EQ(TaskTextOfWide(L"無効"), SelectedCell(TTaskListView::tcNextRun));
  EXPECT_EQ(L"ﾀｽｸを有効にする(&O)", caption());
  EXPECT_EQ(1, form.Manager().Tasks()[0]->RunCount()) << "the other task keeps its runs";

  Choose(form.FileTaskEnableItem);

  std::string on = off;
  // Switching back on changes the element in place from 0 to 1; it is not taken out again, so the
  // file does not return to its first form.
  on.replace(on.find("<enabled>0</enabled>"), 20, "<enabled>1</enabled>");
  EXPECT_EQ(on, FileBytes());
  EXPECT_TRUE(form.Manager().Tasks()[1]->Enabled());
  EXPECT_EQ(L"ﾀｽｸを無効にする(&O)", caption());
  EXPECT_NE(TaskTextOfWide(L"無効"), SelectedCell(TTaskListView::tcNextRun));
  EXPECT_EQ(std::vector<std::string>{}, errorBoxes);

  // Stopped, the title is the file's, as after any reading.
  EXPECT_EQ(Title() + " [ " + schedule + " ]", form.Caption());

  // Without a selected task there is nothing to turn off.
  const std::string empty = folder / "empty.xml";
  wintest::WriteBytes(empty, "<zarntab/>");
  form.OpenScheduleFile(empty);
  EXPECT_FALSE(form.ActionTaskEnable.Enabled());
}

// What a due minute does while a run is in progress (Alt+R, a choice) and
// the time limit (Alt+L, minutes) are written into the task as chosen.
TEST_F(MainTaskDialogTest, TheRunSettingsAreReachedByTheirKeysAndSaved) {
  TMainForm& form = OpenTwoTasks();
  Choose(form.FileTaskEditItem);
  ASSERT_NE(nullptr, Dialog());
  PostMessageW(GetFocus(), WM_SYSCHAR, L'r', 1 << 29);
  PumpKeys();
  EXPECT_EQ(Dialog()->Choices[tvIfRunning].Handle(), GetFocus());
  EXPECT_EQ(0, Dialog()->Choices[tvIfRunning].ItemIndex());
  // Index 1 is saved as skip; index 0 is what a task without the element shows.
  Dialog()->Choices[tvIfRunning].SetItemIndex(1);
  PostMessageW(GetFocus(), WM_SYSCHAR, L'l', 1 << 29);
  PumpKeys();
  EXPECT_EQ(Dialog()->Fields[tvTimeLimit].Handle(), GetFocus());
  Type(tvTimeLimit, L"90");
  Press(VK_RETURN);
  ASSERT_EQ(nullptr, Dialog());
  const std::string saved = FileBytes();
  const size_t report = saved.find("<task name='report'>");
  ASSERT_NE(std::string::npos, report);
  EXPECT_EQ(std::string(kTwoTasks).substr(0, report), saved.substr(0, report));
  EXPECT_NE(std::string::npos, saved.find("<ifrunning>skip</ifrunning>", report));
  EXPECT_NE(std::string::npos, saved.find("<timelimit>90</timelimit>", report));
  ASSERT_EQ(2u, form.Manager().Tasks().size());
  EXPECT_EQ(TIfRunning::irSkip, form.Manager().Tasks()[1]->IfRunning());
  EXPECT_EQ(90, form.Manager().Tasks()[1]->TimeLimit());
}

TEST_F(MainTaskDialogTest, TheCommandsBrowseButtonPutsTheChosenFileInItsBox) {
  TMainForm& form = OpenTwoTasks();
  Choose(form.FileTaskEditItem);
  const std::string chosen = folder / "chosen.exe";
  wintest::WriteBytes(chosen, "MZ");
  // Set up before the click, because the click is sent and returns only after the file box has
  // closed. Without an answer waiting, the test would hang there.
  const wintest::TDialogAnswer typed = AnswerOpenDialog(chosen);
  SendMessageW(Dialog()->BrowseButtons[tvCommand].Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(typed.Answered());
  EXPECT_EQ(AnsiToWide(chosen), Dialog()->Fields[tvCommand].Text());
  Press(VK_ESCAPE);
}

// Cron's shorthand: the rewrite beside its warning, the button (Alt+F) that
// writes it into the boxes, and OK's three-way question.
TEST_F(MainTaskDialogTest, TheRewriteButtonWritesCronsMeaningIntoTheBoxes) {
  TMainForm& form = OpenTwoTasks();
  Choose(form.FileTaskEditItem);
  ASSERT_NE(nullptr, Dialog());
  EXPECT_FALSE(IsWindowEnabled(Dialog()->RewriteButton.Handle()));
  // Minutes in steps of 20 from 0 are 0, 20 and 40, and the weekday names become the numbers 1 to
  // 5. Each field gets a warning of its own with its own rewrite.
  Type(tvMinute, L"*/20");
  Type(tvDayOfWeek, L"mon-fri");
  EXPECT_TRUE(IsWindowEnabled(Dialog()->RewriteButton.Handle()));
  const std::wstring warnings = Dialog()->WarningsText.Text();
  EXPECT_NE(std::wstring::npos, warnings.find(L"→ 「0,20,40」と書くと cron と同じ意味になります")) << warnings;
  EXPECT_NE(std::wstring::npos, warnings.find(L"→ 「1-5」と書くと cron と同じ意味になります")) << warnings;

  // The focus starts in a box the rewrite leaves alone, so finding it in the minute box afterwards
  // shows that the button moved it to the first field rewritten.
  SetFocus(Dialog()->Fields[tvName].Handle());
  PostMessageW(GetFocus(), WM_SYSCHAR, L'f', 1 << 29);
  PumpKeys();
  EXPECT_EQ(L"0,20,40", Dialog()->Fields[tvMinute].Text());
  EXPECT_EQ(L"1-5", Dialog()->Fields[tvDayOfWeek].Text());
  EXPECT_EQ(L"", Dialog()->WarningsText.Text());
  EXPECT_FALSE(IsWindowEnabled(Dialog()->RewriteButton.Handle()));
  EXPECT_EQ(Dialog()->Fields[tvMinute].Handle(), GetFocus());

  // Shorthand without an exact rewrite is told so, and the button stays off.
  Type(tvDayOfMonth, L"L");
  EXPECT_NE(std::wstring::npos, Dialog()->WarningsText.Text().find(L"（cron と同じ意味になる書き方はありません）"));
  EXPECT_FALSE(IsWindowEnabled(Dialog()->RewriteButton.Handle()));
  Press(VK_ESCAPE);
  // The button changes only the boxes; without OK the file stays as it was.
  EXPECT_EQ(kTwoTasks, FileBytes());
}

TEST_F(MainTaskDialogTest, AnAtWordsButtonWritesEveryFieldItNeeds) {
  TMainForm& form = OpenTwoTasks();
  Choose(form.FileTaskEditItem);
  Type(tvMinute, L"@weekly");
  SendMessageW(Dialog()->RewriteButton.Handle(), BM_CLICK, 0, 0);
  // The one word stands for a whole schedule, minute 0 of hour 0 on Sunday, so typing it into the
  // minute box has to fill all five. The first expected value belongs to tvMinute, hence the
  // offset in the loop.
  const std::vector<std::wstring> expected = {L"0", L"0", L"*", L"*", L"0"};
  for (int field = tvMinute; field <= tvDayOfWeek; ++field) {
    EXPECT_EQ(expected[field - tvMinute], Dialog()->Fields[field].Text()) << field;
  }
  Press(VK_ESCAPE);
}

// While it lives, the next question box is answered with button; its text
// and its default button are kept.
class TDefaultAndAnswer {
 public:
  explicit TDefaultAndAnswer(int button)
      : FAnswer([this, button](HWND box) {
          EnumChildWindows(box, &CollectStaticText, reinterpret_cast<LPARAM>(&FShownText));
          for (const int id : {IDYES, IDNO, IDCANCEL}) {
            // The default button is known by its style alone, and has to be read before the answer
            // is posted. For a button the box does not have, the style comes back as 0, which is
            // no default, so boxes with fewer buttons work too.
            const LONG style = GetWindowLongW(GetDlgItem(box, id), GWL_STYLE);
            if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) FDefault = id;
          }
          PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
        }) {}

  bool Shown() const { return FAnswer.Answered(); }
  const std::wstring& ShownText() const { return FShownText; }
  int Default() const { return FDefault; }

 private:
  // Both results stand before FAnswer, whose callback writes them: members are destroyed in
  // reverse order, so the callback goes while they still exist.
  std::wstring FShownText;
  int FDefault = 0;
  wintest::TDialogAnswer FAnswer;
};

TEST_F(MainTaskDialogTest, OkAsksAboutShorthandAndEachAnswerDoesItsPart) {
  std::string rewritten = kTwoTasks;
  rewritten.replace(rewritten.find("<minute>30</minute>"), 19, "<minute>0,20,40</minute>");
  std::string asTyped = kTwoTasks;
  asTyped.replace(asTyped.find("<minute>30</minute>"), 19, "<minute>*/20</minute>");
  // Yes saves cron's meaning, No saves what was typed, and Cancel saves nothing and leaves the
  // dialog open with the text still in its box.
  const struct {
    int button;
    bool stays;
    std::string file;
  } answers[] = {
      {IDYES, false, rewritten},
      {IDNO, false, asTyped},
      {IDCANCEL, true, kTwoTasks},
  };
  TMainForm& form = OpenTwoTasks();
  for (const auto& answer : answers) {
    // The turn before may have saved a different minute, so the file is put back and read again;
    // otherwise the question would start from the wrong text.
    wintest::WriteBytes(schedule, kTwoTasks);
    form.OpenScheduleFile(schedule);
    form.Grid.SetRow(2);
    Choose(form.FileTaskEditItem);
    Type(tvMinute, L"*/20");
    const TDefaultAndAnswer question(answer.button);
    Press(VK_RETURN);
    ASSERT_TRUE(question.Shown()) << answer.button;
    EXPECT_EQ(IDYES, question.Default());
    EXPECT_NE(std::wstring::npos, question.ShownText().find(L"分「*/20」")) << question.ShownText();
    // The question puts both readings side by side: taken as typed the field has no value and
    // never runs, while cron would run at three minutes of the hour.
    EXPECT_NE(std::wstring::npos, question.ShownText().find(L"このままでは: 値なし（実行されません）"));
    EXPECT_NE(std::wstring::npos, question.ShownText().find(L"cron では: 0分、20分、40分（「0,20,40」）"))
        << question.ShownText();
    EXPECT_EQ(answer.stays, Dialog() != nullptr) << answer.button;
    EXPECT_EQ(answer.file, FileBytes()) << answer.button;
    if (answer.stays) {
      EXPECT_EQ(L"*/20", Dialog()->Fields[tvMinute].Text());
      Press(VK_ESCAPE);
    }
  }
  // A field that is no shorthand asks nothing.
  Choose(form.FileTaskEditItem);
  Type(tvMinute, L"45");
  // Answers with Cancel on purpose: were a question asked after all, the dialog would stay open
  // and the last check would fail as well.
  const TDefaultAndAnswer none(IDCANCEL);
  Press(VK_RETURN);
  EXPECT_FALSE(none.Shown());
  EXPECT_EQ(nullptr, Dialog());
}

struct DialogDpiCase {
  int dpi;
};

// Found by the test library through the type's namespace, so that a failing case is named by its
// DPI and not by its raw bytes.
void PrintTo(const DialogDpiCase& c, std::ostream* out) { *out << c.dpi << " DPI"; }

class TaskDialogDpiTest : public MainTaskDialogTest, public ::testing::WithParamInterface<DialogDpiCase> {};

TEST_P(TaskDialogDpiTest, EverySizeFollowsTheDpiTheDialogIsGiven) {
  const int dpi = GetParam().dpi;
  TMainForm& form = OpenTwoTasks();
  // Built here rather than by the form, so the DPI is the one given and not that of the screen the
  // test runs on.
  auto dialog = MakeIdlePtr<TTaskDialog>(system, dpi);
  dialog->Show(form.Handle(), TaskEditKind::ekChange, form.Manager().Tasks()[0]->Texts());
  RECT client{};
  GetClientRect(dialog->Handle(), &client);
  EXPECT_EQ(TForm::ScaleTo(TTaskDialog::kDesignClientWidth, dpi), client.right);
  EXPECT_EQ(TForm::ScaleTo(TTaskDialog::kDesignClientHeight, dpi), client.bottom);
  RECT box{};
  GetWindowRect(dialog->Fields[tvName].Handle(), &box);
  EXPECT_EQ(TForm::ScaleTo(21, dpi), box.bottom - box.top);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog->OkButton.Handle(), WM_GETFONT, 0, 0)), sizeof font, &font);
  // A negative height asks for the height of the characters without the extra space above them. At
  // 96 DPI it is -12, at 120 it is -15 and at 144 it is -18.
  EXPECT_EQ(-TForm::ScaleTo(12, dpi), font.lfHeight);
  // Every control lies inside the client area.
  for (HWND child = GetWindow(dialog->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT bounds{};
    GetWindowRect(child, &bounds);
    // Turns the rectangle from screen to client coordinates by treating it as two points. Only
    // then can its edges be compared with the client size, whose own origin is 0.
    MapWindowPoints(nullptr, dialog->Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_LE(bounds.right, client.right);
    EXPECT_LE(bounds.bottom, client.bottom);
  }
  // Each value's caption ends before its box or choice begins.
  for (const TaskValueInfo& info : kTaskValueInfo) {
    // Values without a control, and those whose info has field set, are left out of this check.
    // For the rest the kind of control decides which array holds the window.
    if (info.control == TValueControl::vcNone || info.field) continue;
    const HWND control = info.control == TValueControl::vcChoice ? dialog->Choices[info.value].Handle()
                                                                 : dialog->Fields[info.value].Handle();
    RECT label{};
    RECT box{};
    GetWindowRect(dialog->Labels[info.value].Handle(), &label);
    GetWindowRect(control, &box);
    EXPECT_LE(label.right, box.left) << info.element;
  }
  dialog->EndModal();
}

// Scaling of 100, 125 and 150 percent; the middle one is where sizes no longer come out as whole
// numbers, as 21 gives 26.25.
INSTANTIATE_TEST_SUITE_P(Dpis, TaskDialogDpiTest,
                         ::testing::Values(DialogDpiCase{96}, DialogDpiCase{120}, DialogDpiCase{144}));

}  // namespace

}  // namespace zarn::maintest
