#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/scheduler/cron_task.h"
#include "platform/Utils.h"
#include "platform/ansi_text.h"
#include "tests/main/main_form_fixture.h"
#include "ui/components/TrayCallbackWindow.h"
#include "ui/components/notify_icon_data.h"

namespace zarn::maintest {

namespace {

constexpr char kRefusedLine[] = "\tfailure balloon not shown: the shell refused it";

// The window on a shell that takes every record: launches whose parameter is
// "failN" fail with result N, the others succeed; balloons are recorded.
class MainBalloonTest : public MainFormTest {
 protected:
  // Starts the scheduler inside the checking seconds; its first tick checks
  // the current minute at once.
  void StartAndCheck(TMainForm& form) {
    clock.emplace(5);
    SendMessageW(form.ZarnStartBtn.Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(form.Manager().Enabled());
    const HWND timerWindow = TimerWindow();
    ASSERT_NE(nullptr, timerWindow);
    SendMessageW(timerWindow, WM_TIMER, 1, 0);
  }

  static std::vector<bool> TaskItems(const TMainForm& form) {
    return {form.ActionTaskEdit.Enabled(), form.ActionTaskDelete.Enabled()};
  }

  static std::vector<std::wstring> Texts(const std::vector<TNotifyIconBalloonData>& sent) {
    std::vector<std::wstring> texts;
    for (const auto& data : sent) texts.push_back(data.szInfo);
    return texts;
  }

  size_t RefusedLines() const {
    const std::vector<std::string> log = NewLogLines();
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.ends_with(kRefusedLine); }));
  }

  struct TIconRecord {
    DWORD message;
    UINT flags;
  };
  std::vector<TIconRecord> iconRecords;
  std::vector<TNotifyIconBalloonData> balloons;
  bool refuseBalloons = false;
  // The clock the scheduler reads, within its checking seconds.
  std::optional<TClockAtSecond> clock;

 private:
  THookInstall<TShellNotifySignature> FIconShell =
      InstallHook(ShellNotifyHook(), [this](DWORD message, const TNotifyIconData& data) {
        iconRecords.push_back({message, data.uFlags});
        return TRUE;
      });
  THookInstall<TShellBalloonSignature> FBalloonShell =
      InstallHook(ShellBalloonHook(), [this](DWORD message, const TNotifyIconBalloonData& data) {
        EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), message);
        balloons.push_back(data);
        return refuseBalloons ? FALSE : TRUE;
      });
  THookInstall<TShellRunSignature> FLauncher =
      InstallHook(ShellRunHook(), [](const std::string&, const std::string& parameters, const std::string&, int) {
        return parameters.starts_with("fail") ? std::stoi(parameters.substr(4)) : 42;
      });
};

TEST_F(MainBalloonTest, OneBalloonPerCheckNamesTheFirstFailureAndItsClickShowsItsRow) {
  const std::string schedule =
      Schedule("failing.xml", {{"ok", "ran"}, {"first", "fail2"}, {"second", "fail31"}, {"third", "fail0"}});
  TMainForm& form = Open({schedule});
  form.ActionShowMainFormExecute();
  ASSERT_FALSE(form.Visible());
  iconRecords.clear();
  StartAndCheck(form);

  ASSERT_EQ(1u, balloons.size());
  const TNotifyIconBalloonData& balloon = balloons[0];
  EXPECT_EQ(
      L"ﾀｽｸ「first」を実行できませんでした。\nﾌｧｲﾙが見つかりません。(ｺｰﾄﾞ 2)\nほかに 2 "
      L"件失敗しました。",
      std::wstring(balloon.szInfo));
  EXPECT_EQ(L"Zarn", std::wstring(balloon.szInfoTitle));
  EXPECT_EQ(static_cast<DWORD>(NIIF_ERROR), balloon.dwInfoFlags);
  EXPECT_EQ(static_cast<UINT>(NIF_INFO), balloon.uFlags);
  EXPECT_EQ(form.TrayIcon->IconId(), balloon.uID);
  EXPECT_EQ(FindWindowW(TCallbackWindow::ClassName, nullptr), balloon.hWnd);
  // The start changed the tip in the icon's own record; the balloon did not.
  ASSERT_EQ(1u, iconRecords.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), iconRecords[0].message);
  EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), iconRecords[0].flags);

  // The row of another task is current; the click brings the first failed one.
  form.Grid.SetRow(1);
  SendMessageW(balloon.hWnd, TTrayIcon::CallbackMessage, balloon.uID, NIN_BALLOONUSERCLICK);
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(IsWindowVisible(form.Handle()));
  EXPECT_EQ(2, form.Grid.Row());
  const TCronTask* selected = form.View->GetSelectedTask();
  ASSERT_NE(nullptr, selected);
  EXPECT_EQ("first", selected->Name());

  // The user's own run of a failing task: no balloon, the user is looking.
  form.ActionExecuteCurrentTaskExecute();
  EXPECT_EQ(2, selected->ErrorCount());
  EXPECT_EQ(1u, balloons.size());
  EXPECT_EQ(0u, RefusedLines());
}

TEST_F(MainBalloonTest, TheBalloonNamesATaskOfAUtf8FileInFull) {
  const std::wstring name = L"donn\u00e9es \u8fd9 \U00020BB7 \U0001F600";
  const std::string path = Schedule("full.xml", {{TaskTextOfWide(name), "fail2"}});
  std::string bytes = wintest::ReadBytes(path);
  bytes.replace(bytes.find("Shift_JIS"), 9, "UTF-8");
  wintest::WriteBytes(path, bytes);
  TMainForm& form = Open({path});
  StartAndCheck(form);
  EXPECT_EQ(
      std::vector<std::wstring>{L"ﾀｽｸ「" + name +
                                L"」を実行できませんでした。\nﾌｧｲﾙが見つかりません。(ｺｰﾄﾞ 2)"},
      Texts(balloons));
}

TEST_F(MainBalloonTest, TheSwitchTurnsBalloonsOffAndOnAndARefusedOneIsOneLogLine) {
  const std::string schedule = Schedule("switch.xml", {{"broken", "fail31"}});
  TMainForm& form = Open({schedule});
  StartAndCheck(form);
  const std::wstring text =
      L"ﾀｽｸ「broken」を実行できませんでした。\n関連付けられたｱﾌﾟﾘｹｰｼｮﾝがありません。(ｺｰﾄﾞ 31)";
  ASSERT_EQ(std::vector<std::wstring>{text}, Texts(balloons));

  // The same check told again, as the manager tells the next one.
  const auto tellAgain = [&form] { SendMessageW(form.Handle(), WM_CHECK_FAILED, 0, 0); };
  Choose(form.FileNotifyFailuresItem);
  EXPECT_FALSE(form.FileNotifyFailuresItem->Checked());
  tellAgain();
  EXPECT_EQ(1u, balloons.size()) << "switched off";
  Choose(form.FileNotifyFailuresItem);
  EXPECT_TRUE(form.FileNotifyFailuresItem->Checked());
  tellAgain();
  EXPECT_EQ((std::vector<std::wstring>{text, text}), Texts(balloons)) << "switched on again";

  refuseBalloons = true;
  tellAgain();
  EXPECT_EQ(3u, balloons.size());
  EXPECT_EQ(1u, RefusedLines());
  EXPECT_TRUE(form.Manager().Enabled()) << "nothing else changes";
  // No error box: TearDown checks that none was shown.
}

// The reading leaves no task behind the rows: nothing to edit or delete.
TEST_F(MainBalloonTest, AChangedFileThatCannotBeReadDuringACheckIsTheBalloonsFailureAndLeavesNoTaskToEdit) {
  const std::string schedule = Schedule("changing.xml", {{"ok", "ran"}});
  TMainForm& form = Open({schedule});
  wintest::WriteBytes(schedule, "<notzarn/>");
  // Later than the reading's time stamp, whatever the file system's precision.
  FILETIME later{};
  GetSystemTimeAsFileTime(&later);
  later = FileTimeOfTicks(TicksOf(later) + 120 * kFileTimeTicksPerSecond);
  HANDLE file = CreateFileA(schedule.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  SetFileTime(file, nullptr, nullptr, &later);
  CloseHandle(file);
  form.Grid.SetRow(1);
  ASSERT_EQ((std::vector<bool>{true, true}), TaskItems(form));
  StartAndCheck(form);

  EXPECT_EQ((std::vector<bool>{false, false}), TaskItems(form));
  ASSERT_EQ(1u, errorBoxes.size()) << "the reading's error is shown as before";
  const std::wstring expected =
      CutWideText(L"設定ﾌｧｲﾙ「" + AnsiToWide(schedule) + L"」を読み込めませんでした。\n" +
                      AnsiToWide(errorBoxes[0]),
                  255);
  EXPECT_EQ(std::vector<std::wstring>{expected}, Texts(balloons));
  errorBoxes.clear();

  // No task to select: the click shows the window and leaves the grid alone.
  form.ActionShowMainFormExecute();
  SendMessageW(balloons[0].hWnd, TTrayIcon::CallbackMessage, balloons[0].uID, NIN_BALLOONUSERCLICK);
  EXPECT_TRUE(form.Visible());
}

}  // namespace

}  // namespace zarn::maintest
