/*
 * Drives a main window through opening, starting, stopping and running schedules, largely by
 * sending its controls the messages that a user's clicks produce. The outcome is read back from
 * captions, action states, the tray tip, the status panels and the log. Failures are brought about
 * by objects that refuse icon changes or timers while they live; they go out of scope before a new
 * start is tried. Error boxes collect in errorBoxes, which is cleared before a later step is
 * expected to add none.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/format.h"
#include "engine/scheduler/cron_task.h"
#include "platform/schedule_claim.h"
#include "platform/win32_timer.h"
#include "tests/main/main_form_fixture.h"
#include "tests/platform/refused_timers.h"
#include "ui/components/notify_icon_data.h"
#include "ui/framework/wait_cursor.h"

namespace zarn::maintest {

namespace {

class MainScheduleTest : public MainFormTest {
 protected:
  // The schedule actions' enabled states, in the order config, start, run.
  static std::vector<bool> ScheduleActions(const TMainForm& form) {
    return {form.ActionConfig.Enabled(), form.ActionZarnStart.Enabled(), form.ActionExecuteCurrentTask.Enabled()};
  }
  // A double-click on the middle of a cell, as the mouse sends it.
  static void DoubleClick(TStringGridX& grid, int col, int row) {
    const RECT cell = grid.CellRect(col, row);
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // The system sends a double-click as down, up, double-click, up: the third message takes the
    // place of a second button-down. The first pair also selects the row, as it would for a user.
    SendMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, at);
    SendMessageW(grid.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, at);
  }
  // Tests take this before and after an action and accept either text, because the second may
  // change in between.
  std::string NowText() { return system.DateTimeText(system.Now()); }
  // The start/stop action's caption on the button and both menu items.
  static std::vector<std::wstring> StartCaptions(const TMainForm& form) {
    return {form.ZarnStartBtn.Caption(), form.N2->Caption(), form.ppmLBZarnStart->Caption()};
  }
  // The window's caption and the icon's tip show a stopped scheduler.
  void ExpectShownStopped(const TMainForm& form, const std::string& schedule) {
    // The button and both menu items share one action, so all three have to read the same.
    EXPECT_EQ(std::vector<std::wstring>(3, L"開始"), StartCaptions(form));
    // A find result of 0 means that the caption starts with this text. The stop time that follows
    // is left open, since the test cannot know it to the second.
    EXPECT_EQ(0u, form.Caption().find(Title() + Ansi(L" [ 停止中 ") + schedule + " (stop ")) << form.Caption();
    // The tip carries the caption cut to its first 62 characters, so a long schedule path may be
    // cut off in it.
    EXPECT_EQ(form.Caption().substr(0, 62), form.TrayIcon->TipHelp());
  }
  Win32System system;
};


TEST_F(MainScheduleTest, AFailedOpenLeavesNoScheduleAndKeepsTheCaption) {
  const std::string good = Schedule("good.xml", {{"one"}, {"two"}});
  const std::string broken = folder / "broken.xml";
  wintest::WriteBytes(broken, "<?xml version='1.0'?><other/>");
  const std::string missing = folder / "missing.xml";
  for (const std::string& bad : {missing, broken}) {
    // Each bad file meets a fresh window with a good schedule open, so that what is lost by the
    // failure can be seen.
    TMainForm& form = Open({good});
    // Shows that the cell had content before, which gives the check for an empty cell below its
    // meaning.
    ASSERT_EQ("two", form.Grid.Cells(1, 2));
    const std::string caption = form.Caption();
    try {
      // Called directly, so the error arrives here as an exception and not in an error box.
      form.OpenScheduleFile(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const std::exception& error) {
      // The exact message is fixed for the missing file; for the broken one it is enough that an
      // error is thrown.
      if (bad == missing) {
        EXPECT_EQ(Format(Ansi(L"設定ファイル[%s]は見つかりませんでした。").c_str(), missing.c_str()), error.what());
      }
    }
    // The good schedule opened before is given up as well: the window does not fall back to it,
    // although its caption still stands.
    EXPECT_EQ("", form.ScheduleFileName());
    EXPECT_EQ((std::vector<bool>{false, false, false}), ScheduleActions(form));
    EXPECT_FALSE(form.Grid.Visible());
    EXPECT_EQ("", form.Grid.Cells(1, 2));
    EXPECT_EQ(caption, form.Caption());
    Close();
  }
}

TEST_F(MainScheduleTest, StartAndStopShowTheStateOnEveryClientAndInTheTip) {
  const std::string schedule = Schedule("run.xml", {{"one"}});
  TMainForm& form = Open({schedule});
  EXPECT_EQ(L"開始", form.ZarnStartBtn.Caption());

  const std::string before = NowText();
  SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
  const std::string after = NowText();
  EXPECT_TRUE(form.Manager().Enabled());
  // The start may show a wait cursor, which has to be gone once the click has been handled.
  EXPECT_EQ(crDefault, ScreenCursor());
  EXPECT_EQ(L"停止", form.ZarnStartBtn.Caption());
  EXPECT_EQ(L"停止", form.N2->Caption());
  EXPECT_EQ(L"停止", form.ppmLBZarnStart->Caption());
  // The caption holds the start time, so it is compared with the times taken on both sides of the
  // click.
  const std::string running = Title() + Ansi(L" [ 実行中 ") + schedule + " (start ";
  EXPECT_TRUE(form.Caption() == running + before + ") ]" || form.Caption() == running + after + ") ]")
      << form.Caption();
  EXPECT_EQ(form.Caption().substr(0, 62), form.TrayIcon->TipHelp());

  // The same action stops a running scheduler, here reached through the icon's menu instead of the
  // button.
  Choose(form.ppmLBZarnStart);
  EXPECT_FALSE(form.Manager().Enabled());
  EXPECT_EQ(L"開始", form.ZarnStartBtn.Caption());
  EXPECT_EQ(0u, form.Caption().find(Title() + Ansi(L" [ 停止中 ") + schedule + " (stop "));
}

TEST_F(MainScheduleTest, TheScheduleFileIsHeldWhileItsSchedulerRunsAndARefusedStartChangesNothing) {
  const std::string schedule = Schedule("held.xml", {{"one"}});
  TMainForm& form = Open({schedule});
  std::string sameFile = schedule;
  // The claims below use the path in capitals, which shows that a file counts as the same one
  // whatever the case of its name.
  CharUpperBuffA(sameFile.data(), static_cast<DWORD>(sameFile.size()));

  SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(form.Manager().Enabled());
  // Null means that the claim was refused because the window already holds the file; the next line
  // shows that the holder can be found by the file's name.
  EXPECT_EQ(nullptr, TScheduleClaim::TryClaim(sameFile, nullptr));
  EXPECT_EQ(form.Handle(), TScheduleClaim::HolderWindow(sameFile));
  Choose(form.ppmLBZarnStart);
  ASSERT_FALSE(form.Manager().Enabled());
  // Stopping gives the file up at once, without the window being closed.
  EXPECT_EQ(nullptr, TScheduleClaim::HolderWindow(sameFile));

  // Another Zarn holds it now.
  auto elsewhere = TScheduleClaim::TryClaim(sameFile, nullptr);
  ASSERT_NE(nullptr, elsewhere);
  // Taken after the stop and before the refused start, so an equal caption afterwards proves that
  // the refusal left even the stop time untouched.
  const std::string caption = form.Caption();
  SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(form.Manager().Enabled());
  EXPECT_EQ(std::vector<std::wstring>(3, L"開始"), StartCaptions(form));
  EXPECT_EQ(caption, form.Caption());
  EXPECT_EQ(crDefault, ScreenCursor());
  ASSERT_EQ(1u, errorBoxes.size());
  EXPECT_EQ(Format(Ansi(L"設定ファイル[%s]は、別のZarnが実行中です。").c_str(), schedule.c_str()), errorBoxes[0]);
  errorBoxes.clear();

  // Destroying the claim releases the file, and the same button then starts the scheduler.
  elsewhere.reset();
  SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(form.Manager().Enabled());
  EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(MainScheduleTest, AClickOnStartLeavesTheFocusOnTheGridSoSpaceDoesNotStopIt) {
  TMainForm& form = Open({Schedule("run.xml", {{"one"}})});
  // The focus is put on the grid first, so that it could be lost to the button by the click.
  SetFocus(form.Grid.Handle());
  ASSERT_EQ(form.Grid.Handle(), GetFocus());
  const HWND button = form.ZarnStartBtn.Handle();
  // Sent as separate mouse messages, because taking the focus on button-down is what a push button
  // would normally do.
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(form.Manager().Enabled());
  EXPECT_EQ(form.Grid.Handle(), GetFocus());

  // The key goes to whichever window has the focus. Were that the button, Space would press it and
  // stop the scheduler again.
  SendMessageW(GetFocus(), WM_KEYDOWN, VK_SPACE, 1);
  SendMessageW(GetFocus(), WM_CHAR, L' ', 1);
  // The two top bits mark the key as having been down and now being released, as they are set in a
  // real key-up message.
  SendMessageW(GetFocus(), WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
  EXPECT_TRUE(form.Manager().Enabled());

  // The same push button, in its place and size.
  EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK);
  RECT bounds{};
  GetWindowRect(button, &bounds);
  // The expected size goes through the form's own scaling, so the check holds at other display
  // resolutions too.
  EXPECT_EQ(TForm::Scale(76), bounds.right - bounds.left);
  EXPECT_EQ(TForm::Scale(28), bounds.bottom - bounds.top);
  EXPECT_EQ(L"停止", form.ZarnStartBtn.Caption());
}

TEST_F(MainScheduleTest, AStartWhoseTipTheShellRefusesIsReportedAndTheCursorComesBack) {
  const std::string schedule = Schedule("refused.xml", {{"one"}});
  TMainForm& form = Open({schedule});
  {
    // Refuses changes to the icon but lets it be added or removed, so the start gets as far as
    // setting the new tip and fails there.
    const auto shell = InstallHook(ShellNotifyHook(), [](DWORD message, const TNotifyIconData&) {
      return message == NIM_MODIFY ? FALSE : TRUE;
    });
    SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
  }

  EXPECT_EQ((std::vector<std::string>{Ansi(L"タスクトレイにアイコンを登録できません。")}), errorBoxes);
  errorBoxes.clear();
  EXPECT_EQ(crDefault, ScreenCursor());
  // The steps after the tip did not run.
  EXPECT_FALSE(form.Manager().Enabled());
  // The captions were already on their way to the running state, so this checks that they have
  // been put back.
  ExpectShownStopped(form, schedule);
}

TEST_F(MainScheduleTest, AStartWhoseTimerTheSystemRefusesIsReportedAndShowsStopped) {
  const std::string schedule = Schedule("refused.xml", {{"one"}});
  TMainForm& form = Open({schedule});
  {
    wintest::RefusedTimers refused;
    SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
    // One attempt is made and not repeated.
    EXPECT_EQ(1, refused.calls);
  }

  ASSERT_EQ(1u, errorBoxes.size());
  // The text after this prefix depends on the system's error, so just the beginning is compared.
  EXPECT_EQ(0u, errorBoxes[0].find("SetTimer failed: ")) << errorBoxes[0];
  errorBoxes.clear();
  EXPECT_EQ(crDefault, ScreenCursor());
  EXPECT_FALSE(form.Manager().Enabled());
  ExpectShownStopped(form, schedule);

  // The next start, which the system allows, runs.
  SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(form.Manager().Enabled());
  EXPECT_EQ(std::vector<std::wstring>(3, L"停止"), StartCaptions(form));
}

TEST_F(MainScheduleTest, ATimerThatCannotBeSetAgainStopsTheSchedulerWithOneBoxAndALogLine) {
  const std::string schedule = Schedule("stopped.xml", {{"one"}});
  TMainForm& form = Open({schedule});
  // Started at seconds 2 to 12, the scheduler's first tick checks at once and
  // then sets its timer again.
  const TClockAtSecond clock(5);
  SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(form.Manager().Enabled());
  const HWND timerWindow = TimerWindow();
  ASSERT_NE(nullptr, timerWindow);
  {
    // Put in place after the start, which needs its own timer, so that the refusal hits the
    // setting of the timer within the tick.
    wintest::RefusedTimers refused;
    SendMessageW(timerWindow, WM_TIMER, 1, 0);  // the tick, as the system delivers it
    EXPECT_EQ(1, refused.calls);
  }

  EXPECT_FALSE(form.Manager().Enabled());
  ExpectShownStopped(form, schedule);
  ASSERT_EQ(1u, errorBoxes.size());
  EXPECT_EQ(0u, errorBoxes[0].find("SetTimer failed: ")) << errorBoxes[0];
  // The log line ends with the same text that the box showed, so the two are checked against each
  // other.
  const std::string line = "\tthe timer could not be set, the scheduler stopped. " + errorBoxes[0];
  const std::vector<std::string> log = NewLogLines();
  EXPECT_EQ(1, std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.ends_with(line); }))
      << "no line ending in: " << line;
  errorBoxes.clear();

  // The failed timer must not leave the scheduler unable to start, so the next click has to work
  // normally.
  SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(form.Manager().Enabled());
  EXPECT_EQ(std::vector<std::wstring>(3, L"停止"), StartCaptions(form));
}

TEST_F(MainScheduleTest, OpeningFromTheDialogWhileRunningStopsFirstAndStaysStopped) {
  const std::string first = Schedule("first.xml", {{"one"}});
  const std::string second = Schedule("second.xml", {{"two"}});
  TMainForm& form = Open({first, "--auto-start"});
  // The parameter has started the scheduler already; without this the stop checked below would
  // prove nothing.
  ASSERT_TRUE(form.Manager().Enabled());

  // Cutting 4 characters turns "second.xml" into "second", and the window has to add the
  // extension. The answer object is made before the item is chosen, since the dialog holds up that
  // call until it is closed.
  const wintest::TDialogAnswer typed = AnswerOpenDialog(second.substr(0, second.size() - 4));  // typed without ".xml"
  Choose(form.FileOpenItem);
  EXPECT_TRUE(typed.Answered());
  EXPECT_FALSE(form.Manager().Enabled());
  EXPECT_EQ(L"開始", form.ActionZarnStart.Caption());
  EXPECT_EQ(second, form.ScheduleFileName());
  // The caption names the new file alone, with neither a running nor a stopped mark.
  EXPECT_EQ(Title() + " [ " + second + " ]", form.Caption());
  EXPECT_EQ("two", form.Grid.Cells(1, 1));
}

TEST_F(MainScheduleTest, ATypedNameOfNoFileIsReportedWithTheExtensionAdded) {
  const std::string first = Schedule("first.xml", {{"one"}});
  TMainForm& form = Open({first});
  const std::string caption = form.Caption();
  const wintest::TDialogAnswer typed = AnswerOpenDialog(folder / "nothing");
  Choose(form.FileOpenItem);
  EXPECT_TRUE(typed.Answered());
  ASSERT_EQ(1u, errorBoxes.size());
  // The message names "nothing.xml" although "nothing" was typed, so the extension was added
  // before the file was looked for.
  EXPECT_EQ(Format(Ansi(L"設定ファイル[%s]は見つかりませんでした。").c_str(), (folder / "nothing.xml").c_str()),
            errorBoxes[0]);
  errorBoxes.clear();
  // The failed opening also drops the first schedule, as it does when the file is opened directly.
  EXPECT_EQ((std::vector<bool>{false, false, false}), ScheduleActions(form));
  EXPECT_FALSE(form.Grid.Visible());
  EXPECT_EQ(caption, form.Caption());
}

TEST_F(MainScheduleTest, TheStatusBarShowsTheLastCheckOrTheLastRun) {
  const std::string schedule = Schedule("status.xml", {{"first", "one"}, {"second", "two"}});
  TMainForm& form = Open({schedule});

  const std::string before = NowText();
  // Nothing has run yet, so the refresh shows the time of the check and leaves the result panel
  // empty.
  SendMessageW(form.Handle(), WM_TASKS_UPDATED, 0, 0);
  const std::string after = NowText();
  const std::string checked = form.StatusBar.PanelText(0);
  EXPECT_TRUE(checked == before + ": checked" || checked == after + ": checked") << checked;
  EXPECT_EQ("", form.StatusBar.PanelText(1));

  // A double-click on a data row runs its task while the scheduler is stopped.
  DoubleClick(form.Grid, 1, 2);
  ASSERT_FALSE(form.Manager().Enabled());
  EXPECT_EQ((std::vector<std::string>{"two"}), EchoLines(1));
  const TCronTask* task = form.Manager().GetLastTask();
  ASSERT_NE(nullptr, task);
  EXPECT_EQ("second", task->Name());
  EXPECT_EQ(1, task->RunCount());
  // The time comes from the task itself, so there is no need to allow for a second passing.
  EXPECT_EQ(system.DateTimeText(task->LastRun()) + ": second executed.", form.StatusBar.PanelText(0));
  EXPECT_EQ(task->GetResultText(), form.StatusBar.PanelText(1));
  EXPECT_FALSE(form.StatusBar.PanelText(1).empty());
  EXPECT_EQ("0:1/1", form.Grid.Cells(2, 2));
}

TEST_F(MainScheduleTest, RunningTheSelectionWithoutATaskDoesNothing) {
  const std::string empty = Schedule("empty.xml", {});
  // A schedule without tasks opens without error but leaves no row to run.
  TMainForm& form = Open({empty});
  const std::string status = form.StatusBar.PanelText(0);
  form.ActionExecuteCurrentTaskExecute();
  // Row 0 holds the headings, so a double-click on it names no task either.
  DoubleClick(form.Grid, 1, 0);
  EXPECT_EQ(nullptr, form.Manager().GetLastTask());
  EXPECT_EQ(status, form.StatusBar.PanelText(0));
}

TEST_F(MainScheduleTest, SelectingACellEnablesRunningByTheRowBeingLeft) {
  const std::string schedule = Schedule("select.xml", {{"one"}, {"two"}});
  TMainForm& form = Open({schedule});
  // Switched off by hand, so that the click on the other row has to switch it on again.
  form.ActionExecuteCurrentTask.SetEnabled(false);
  const RECT cell = form.Grid.CellRect(1, 2);
  SendMessageW(form.Grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 2, cell.top + 2));
  SendMessageW(form.Grid.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
  EXPECT_EQ(2, form.Grid.Row());
  EXPECT_TRUE(form.ActionExecuteCurrentTask.Enabled());
}

TEST_F(MainScheduleTest, TheLastPanelTellsWhatTheSelectedRowsFieldsMean) {
  const std::string schedule = Schedule(
      "notes.xml", {{"plain", "one", "0"}, {"steps", "two", "0-59/5"}, {"never", "three", "*/5"}});
  TMainForm& form = Open({schedule});
  const auto click = [&form](int row) {
    const RECT cell = form.Grid.CellRect(1, row);
    SendMessageW(form.Grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 2, cell.top + 2));
    SendMessageW(form.Grid.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
  };
  const std::string steps = R"(minute "0-59/5" is read as "0" (steps are not supported))";
  click(2);
  EXPECT_EQ(steps, form.StatusBar.PanelText(2));
  click(3);
  EXPECT_EQ(R"(never runs: minute "*/5" sets no minute (steps are not supported))",
            form.StatusBar.PanelText(2));
  // A row without a note has to clear the text left by the row before it.
  click(1);
  EXPECT_EQ("", form.StatusBar.PanelText(2));
  click(2);
  SendMessageW(form.Handle(), WM_TASKS_UPDATED, 0, 0);
  EXPECT_EQ(steps, form.StatusBar.PanelText(2)) << "a refresh keeps the selected row's note";

  // The panel reaches the bar's right edge, wide enough for the text.
  int edges[3] = {};
  // The message returns the number of panels and fills in the right edge of each, so edges[2]
  // belongs to the last one.
  ASSERT_EQ(3, SendMessageW(form.StatusBar.Handle(), SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  RECT bar{};
  GetClientRect(form.StatusBar.Handle(), &bar);
  // An edge of -1 means that the panel extends to the end of the bar.
  EXPECT_TRUE(edges[2] == -1 || edges[2] >= bar.right) << edges[2];
}

}  // namespace

}  // namespace zarn::maintest
