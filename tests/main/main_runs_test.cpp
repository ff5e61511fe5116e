/*
 * Runs real probe processes from the main window and checks what it makes of their ends: the
 * result cell, the row's colour, the log, the stop and run-again questions and the failure
 * balloon. Each test writes a schedule, opens it, starts rows through the menu or the manager and
 * then pumps messages until the grid shows the outcome. The window lives on the test's own thread,
 * so a plain sleep would leave its messages undelivered. A question box is modal, so the object
 * that answers it has to exist before the menu item is chosen.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/scope_exit.h"
#include "engine/scheduler/cron_task.h"
#include "platform/Utils.h"
#include "platform/ansi_text.h"
#include "tests/main/main_form_fixture.h"
#include "tests/platform/dialog_answer_fixture.h"
#include "tests/platform/temp_folder_fixture.h"
#include "ui/components/notify_icon_data.h"

namespace zarn::maintest {

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// What ProbeSchedule() needs for one task. The texts go into the XML as they are, so they must not
// hold characters that need escaping there; extra is whole elements, such as
// "<ifrunning>skip</ifrunning>".
struct TProbeTask {
  std::string name;
  std::string parameter;
  std::string extra;  // more elements of the task
};

// Pixels of one colour in a cell of the window's grid, as the grid paints it.
int PixelsInCell(TMainForm& form, int col, int row, COLORREF color) {
  RECT client{};
  GetClientRect(form.Grid.Handle(), &client);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  // A negative height makes the bitmap top-down, so that row 0 of the pixels is the top of the
  // grid, as in the cell's rectangle.
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  // With 32 bits a pixel the rows need no padding, which lets a pixel be found at y * width + x
  // below.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HDC dc = CreateCompatibleDC(nullptr);
  // Runs on leaving the function, after the old bitmap has been selected back, so the bitmap is no
  // longer held by the device context when it is deleted.
  const ScopeExit release([bitmap, dc] {
    DeleteDC(dc);
    DeleteObject(bitmap);
  });
  const HGDIOBJ old = SelectObject(dc, bitmap);
  // Has the grid paint itself into the bitmap at once, so the result does not depend on the window
  // being visible or uncovered on the screen.
  SendMessageW(form.Grid.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // GDI may still hold drawing calls in a batch; the pixels are read straight from memory, so
  // these have to be finished first.
  GdiFlush();
  SelectObject(dc, old);
  const RECT cell = form.Grid.CellRect(col, row);
  const auto* pixels = static_cast<const DWORD*>(bits);
  int count = 0;
  // The cell is clipped to the client area, since a cell partly scrolled out would otherwise lead
  // to reads outside the bitmap.
  for (int y = std::max(0L, cell.top); y < std::min(client.bottom, cell.bottom); ++y) {
    for (int x = std::max(0L, cell.left); x < std::min(client.right, cell.right); ++x) {
      const DWORD value = pixels[static_cast<size_t>(y) * static_cast<size_t>(client.right) + static_cast<size_t>(x)];
      // The bitmap keeps red in the high byte and a COLORREF keeps it in the low one. A red pixel
      // 0x00FF0000 is taken apart to 255, 0, 0 and becomes 0x000000FF, which equals kRed. The
      // match is exact, so blended edge pixels of the text are not counted.
      count += RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF) == color;
    }
  }
  return count;
}

// The window over tasks that run tests/platform's run_probe.exe for real.
class MainRunsTest : public MainFormTest {
 protected:
  // Writes a schedule in which every task runs the probe and is due at midnight on 1 January, so
  // that the runs in these tests come from the test and not from the clock. Each call overwrites
  // the same file in the test folder.
  std::string ProbeSchedule(const std::vector<TProbeTask>& tasks) {
    std::string xml = "<?xml version='1.0' encoding='Shift_JIS'?>\r\n<zarntab version='1.1'>\r\n";
    for (const TProbeTask& task : tasks) {
      xml += "<task name='" + task.name + "'><command>" + probe + "</command><parameter>" + task.parameter +
             "</parameter><minute>0</minute><hour>0</hour><dayofmonth>1</dayofmonth><month>1</month>" +
             task.extra + "</task>\r\n";
    }
    xml += "</zarntab>\r\n";
    const std::string path = folder / "runs.xml";
    wintest::WriteBytes(path, xml);
    return path;
  }

  // Pumps the window's messages until done() holds; false when it still did
  // not after the bound.
  static bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    // The condition is looked at before the time, so one that already holds returns true without
    // pumping, and one that comes true during the last sleep still counts.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  static std::string Result(TMainForm& form, int row) { return form.Grid.Cells(TTaskListView::tcResult, row); }

  // The menu item works on the selected row, so the row is set first. Rows count from 1, as row 0
  // holds the headings.
  void RunRow(TMainForm& form, int row) {
    form.Grid.SetRow(row);
    Choose(form.FileExecuteCurrentTaskItem);
  }

  // The probe's process, by the id it wrote, opened to be waited for.
  static HANDLE OpenWrittenProcess(const std::string& pidFile) {
    std::string text;
    // The file appears once the probe is running. The result of the wait is not passed on; callers
    // see a failure as a null handle.
    PumpUntil([&] { return GetFileAttributesA(pidFile.c_str()) != INVALID_FILE_ATTRIBUTES; },
              std::chrono::seconds(10));
    text = wintest::ReadBytes(pidFile);
    // An empty file is read as id 0, which cannot be opened and gives null. A handle that is
    // returned belongs to the caller, who has to close it.
    return OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(text.empty() ? "0" : text)));
  }

  size_t LogLinesEndingWith(const std::string& end) const {
    const std::vector<std::string> log = NewLogLines();
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.ends_with(end); }));
  }

  std::string probe = GetAppDir() + "run_probe.exe";
};

// The texts of a question box: its message's static is 0xFFFF.
std::string BoxText(HWND box) {
  wchar_t text[512] = L"";
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  return WideToAnsi(text);
}

// While it lives, the next question box is answered with the button and its
// text kept in asked.
wintest::TDialogAnswer AnswerBox(int button, std::string& asked) {
  // The caller's string is written when the box appears, so it must outlive the returned object.
  // The click is posted, not sent, so that this callback has returned before the box begins to
  // close.
  return wintest::TDialogAnswer([button, &asked](HWND box) {
    asked = BoxText(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
  });
}

TEST_F(MainRunsTest, AProgramsExitCodeIsItsResultAndAnyButZeroShowsRed) {
  const struct {
    const char* code;
    COLORREF rowColor;
  } cases[] = {{"0", kBlue}, {"3", kRed}};
  std::vector<TProbeTask> tasks;
  for (const auto& c : cases) tasks.push_back({std::string("exit") + c.code, std::string("exit ") + c.code, ""});
  TMainForm& form = Open({ProbeSchedule(tasks)});
  // Both programs are started before either is waited for, so their ends may come in any order;
  // the loop below waits row by row.
  for (int row = 1; row <= 2; ++row) RunRow(form, row);
  for (int row = 1; row <= 2; ++row) {
    const auto& c = cases[row - 1];
    EXPECT_TRUE(PumpUntil([&] { return Result(form, row) == c.code; }, std::chrono::seconds(20)))
        << "waited for the end of exit " << c.code << "; the cell says " << Result(form, row);
    // A row has to show its own colour and none of the other, so a row painted partly in each
    // fails as well.
    const COLORREF other = c.rowColor == kRed ? kBlue : kRed;
    for (const int col : {int{TTaskListView::tcName}, int{TTaskListView::tcResult}}) {
      EXPECT_LT(0, PixelsInCell(form, col, row, c.rowColor)) << c.code << ", column " << col;
      EXPECT_EQ(0, PixelsInCell(form, col, row, other)) << c.code << ", column " << col;
    }
  }
  // The run may be logged as lasting 0 or 1 seconds depending on the machine, so both endings are
  // counted and exactly one line is expected in total.
  EXPECT_EQ(1u, LogLinesEndingWith("\texit3\tended: exit code 3 after 0 s.") +
                    LogLinesEndingWith("\texit3\tended: exit code 3 after 1 s."));
}

TEST_F(MainRunsTest, TheStopItemAsksNamingTheTaskAndEndsTheRunInProgress) {
  const std::string pidFile = folder / "hang.pid";
  // The hanging probe gets the path of a file for its process id, quoted in case the folder's path
  // has a space.
  TMainForm& form = Open({ProbeSchedule({{"quick", "exit 0", ""}, {"hangs", "hang \"" + pidFile + "\"", ""}})});
  form.Grid.SetRow(2);
  EXPECT_FALSE(form.ActionStopRun.Enabled()) << "nothing runs yet";
  RunRow(form, 2);
  const HANDLE process = OpenWrittenProcess(pidFile);
  ASSERT_NE(nullptr, process) << "the hanging probe wrote its process id";
  const ScopeExit closeProcess([process] {
    TerminateProcess(process, 0);
    CloseHandle(process);
  });
  // The run has only just begun, so the cell shows zero minutes.
  EXPECT_EQ(TaskTextOfWide(L"実行中 0分"), Result(form, 2));
  EXPECT_TRUE(form.ActionStopRun.Enabled());
  form.Grid.SetRow(1);
  Pump();
  EXPECT_FALSE(form.ActionStopRun.Enabled()) << "the other task runs nothing";
  form.Grid.SetRow(2);
  Pump();
  ASSERT_TRUE(form.ActionStopRun.Enabled());

  const struct {
    int answer;
    bool ends;
  } answers[] = {{IDNO, false}, {IDYES, true}};
  // No comes first, while there is still a run to leave alone; Yes then ends it.
  for (const auto& a : answers) {
    std::string asked;
    const wintest::TDialogAnswer answer = AnswerBox(a.answer, asked);
    Choose(form.ppmStopRun);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(Ansi(L"実行中のﾀｽｸ[hangs]を終了しますか？"), asked);
    // After No the process has to outlast a short wait of 300 ms, which gives WAIT_TIMEOUT. After
    // Yes it gets up to 10 seconds to end, and the wait returns as soon as it does.
    EXPECT_EQ(a.ends ? WAIT_OBJECT_0 : static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(process, a.ends ? 10000 : 300))
        << "the probe ends only on Yes";
  }
  EXPECT_TRUE(PumpUntil([&] { return Result(form, 2) == TaskTextOfWide(L"強制終了"); }, std::chrono::seconds(10)))
      << "waited for the stopped run's end; the cell says " << Result(form, 2);
  EXPECT_LT(0, PixelsInCell(form, TTaskListView::tcName, 2, kRed));
  EXPECT_EQ(1u, LogLinesEndingWith("\thangs\tstopped: by the user."));
  EXPECT_FALSE(form.ActionStopRun.Enabled()) << "nothing runs any more";
}

TEST_F(MainRunsTest, ARunByHandOfASkipTaskStillRunningAsksWhetherToStartAnother) {
  const std::string pidFile = folder / "first.pid";
  TMainForm& form =
      Open({ProbeSchedule({{"single", "hang \"" + pidFile + "\"", "<ifrunning>skip</ifrunning>"}})});
  RunRow(form, 1);
  const HANDLE first = OpenWrittenProcess(pidFile);
  ASSERT_NE(nullptr, first);
  const ScopeExit endRuns([&] {
    TerminateProcess(first, 0);
    CloseHandle(first);
  });
  ASSERT_EQ(1, form.Manager().Tasks().front()->RunCount());

  // The counts build on each other: No leaves the first run as the only one, Yes adds a second
  // beside it.
  const struct {
    int answer;
    int runCount;  // after the answer
  } answers[] = {{IDNO, 1}, {IDYES, 2}};
  for (const auto& a : answers) {
    std::string asked;
    const wintest::TDialogAnswer answer = AnswerBox(a.answer, asked);
    Choose(form.FileExecuteCurrentTaskItem);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(Ansi(L"ﾀｽｸ[single]は実行中です。\nもう1つ実行しますか？"), asked);
    EXPECT_EQ(a.runCount, form.Manager().Tasks().front()->RunCount()) << "after " << a.answer;
  }
  const std::vector<std::string> log = NewLogLines();
  // Of the two answers just No turns the run down, so one skipped line is expected and not two.
  EXPECT_EQ(1, std::count_if(log.begin(), log.end(), [](const std::string& line) {
              return line.find("\tsingle\tskipped: still running since ") != std::string::npos;
            }));
  // The second copy ends with the first one's own.
  form.Manager().StopRun(*form.Manager().Tasks().front());
  // The run count does not go down when a run ends, so the manager is asked whether anything is
  // still in progress.
  EXPECT_TRUE(PumpUntil([&] { return !form.Manager().HasRunInProgress(*form.Manager().Tasks().front()); },
                        std::chrono::seconds(10)))
      << "waited for both copies to end";
}

// The same window on a shell that takes every icon record, its balloons recorded.
class MainRunsBalloonTest : public MainRunsTest {
 protected:
  // Declared before the hook that fills it, and so destroyed after the hook has been removed.
  std::vector<std::wstring> balloons;

 private:
  // Both hooks are installed while the fixture is being made, before the test opens its window, so
  // the icon's first record already goes to them and not to the real shell.
  THookInstall<TShellNotifySignature> FIconShell =
      InstallHook(ShellNotifyHook(), [](DWORD, const TNotifyIconData&) { return TRUE; });
  THookInstall<TShellBalloonSignature> FBalloonShell =
      InstallHook(ShellBalloonHook(), [this](DWORD, const TNotifyIconBalloonData& data) {
        balloons.push_back(data.szInfo);
        return TRUE;
      });
};

TEST_F(MainRunsBalloonTest, RunsEndingBadlyRaiseOneBalloonWhileHiddenAndItsClickSelectsTheFirst) {
  // With the switch off no balloon may come. With it on, the exit codes 3 and 5 make one balloon
  // that names the first task and counts one more; the task that exits with 0 is left out.
  const struct {
    bool notify;
    std::vector<std::wstring> balloons;
  } cases[] = {{false, {}},
               {true, {L"ﾀｽｸ「three」は終了ｺｰﾄﾞ 3 で終了しました。\nほかに 1 件失敗しました。"}}};
  for (const auto& c : cases) {
    TMainForm& form =
        Open({ProbeSchedule({{"three", "exit 3", ""}, {"five", "exit 5", ""}, {"fine", "exit 0", ""}})});
    // The switch is kept in the settings from one window to the next.
    if (form.ActionNotifyFailures.Checked() != c.notify) Choose(form.FileNotifyFailuresItem);
    form.SetVisible(false);
    balloons.clear();
    // Selects a row other than the failed first one, so that the balloon's click has to move the
    // selection to pass.
    form.Grid.SetRow(3);
    TCronTask& three = *form.Manager().Tasks()[0];
    form.Manager().ExecuteByHand(three);
    // The first task has ended before the others start, which settles that it is the first failure
    // however the system schedules the processes.
    ASSERT_TRUE(PumpUntil([&] { return Result(form, 1) == "3"; }, std::chrono::seconds(10)));
    form.Manager().ExecuteByHand(*form.Manager().Tasks()[1]);
    form.Manager().ExecuteByHand(*form.Manager().Tasks()[2]);
    // The failures of a few seconds are told together.
    PumpUntil([&] { return !balloons.empty(); }, std::chrono::seconds(c.notify ? 15 : 5));
    EXPECT_EQ(c.balloons, balloons) << "notify " << c.notify;
    if (c.notify) {
      form.BalloonClick();
      EXPECT_TRUE(form.Visible());
      EXPECT_EQ(&three, form.View->GetSelectedTask());
    }
    // Closing writes the settings, from which the next case's window takes the switch.
    Close();
  }
}

}  // namespace

}  // namespace zarn::maintest
