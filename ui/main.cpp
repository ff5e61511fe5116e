#include "ui/main.h"

#include "base/scope_exit.h"
#include "engine/errors.h"
#include "engine/format.h"
#include "engine/reading_notes.h"
#include "engine/scheduler/cron_task.h"
#include "engine/task_text.h"
#include "platform/VerRes.h"
#include "platform/ansi_path.h"
#include "platform/ansi_text.h"
#include "platform/module_path.h"
#include "platform/win32_files.h"
#include "ui/failure_balloon.h"

namespace zarn {

std::string SettingsFileName() { return ChangeFileExt(ExecutablePath(), ".ini"); }

TMainForm::TMainForm(std::vector<std::string> parameters)
    : ActionFileNew(L"新規作成(&N)...", {}, [this] { ActionFileNewExecute(); }),
      ActionFileOpen(L"開く(&O)", {'O', FCONTROL}, [this] { ActionFileOpenExecute(); }),
      ActionZarnStart(L"開始", {'S', FALT}, [this] { ActionZarnStartExecute(); }),
      ActionExecuteCurrentTask(L"選択中のﾀｽｸを実行", {},
                               [this] { ActionExecuteCurrentTaskExecute(); }),
      ActionConfig(L"設定編集", {}, [this] { ActionConfigExecute(); }),
      ActionTaskAdd(L"ﾀｽｸの追加(&A)...", {'N', FCONTROL}, [this] { ActionTaskAddExecute(); }),
      ActionTaskEdit(L"ﾀｽｸの編集(&E)...", {'E', FCONTROL}, [this] { ActionTaskEditExecute(); }),
      ActionTaskDelete(L"ﾀｽｸの削除(&D)", {}, [this] { ActionTaskDeleteExecute(); }),
      ActionTaskEnable(kTurnOffCaption, {}, [this] { ActionTaskEnableExecute(); }),
      ActionStopRun(L"実行中のﾀｽｸを終了(&T)", {}, [this] { ActionStopRunExecute(); }),
      ActionExit(L"終了(&X)", {VK_F4, FALT}, [this] { ActionExitExecute(); }),
      ActionShowLog(L"ﾛｸﾞﾌｧｲﾙ", {'L', FALT}, [this] { ActionShowLogExecute(); }),
      ActionSetLogLevelToInfo(L"info", {}, [this] { ActionSetLogLevelToInfoExecute(); }),
      ActionSetLogLevelToDebug(L"debug", {}, [this] { ActionSetLogLevelToDebugExecute(); }),
      ActionLogWriteToEventLog(L"ｲﾍﾞﾝﾄﾛｸﾞに記録", {},
                               [this] { ActionLogWriteToEventLogExecute(); }),
      ActionHelp(L"ﾍﾙﾌﾟ(&H)...", {VK_F1, 0}, [this] { ActionHelpExecute(); }),
      ActionShowMainForm(L"ｳｲﾝﾄﾞｳ表示切替", {}, [this] { ActionShowMainFormExecute(); }),
      ActionNotifyFailures(L"失敗をﾊﾞﾙｰﾝで通知", {}, [this] { ActionNotifyFailuresExecute(); }),
      ActionStartAtLogon(L"Windowsの起動時に開始(&W)", {}, [this] { ActionStartAtLogonExecute(); }),
      FParameters(std::move(parameters)) {}

TMainForm::~TMainForm() {
  // FormDestroy needs the whole object: destroy the window while it is.
  if (Handle()) DestroyWindow(Handle());
}

void TMainForm::Create(bool mainForm) {
  TCreateArgs args;
  args.x = Scale(189);
  args.y = Scale(107);
  args.width = Scale(386);
  args.height = Scale(234);
  args.text = L"Zarn";
  CreateForm(args, mainForm);
}

std::string TMainForm::NowText() { return FSystem.DateTimeText(FSystem.Now()); }

void TMainForm::FormCreate() {
  FSystem.SetOwner(Handle());
  SetFont(L"ＭＳ Ｐゴシック", 12, SHIFTJIS_CHARSET);
  CreateMenus();
  CreateControls();
  CreateTrayIcon();

  SetCaption(GetTitleText());
  FIniFile = std::make_unique<TIniFile>(SettingsFileName());
  ReadBounds();
  TrayIcon->SetTipHelp(Caption());
  FManager = MakeIdlePtr<TZarnManage>(FSystem);
  View = std::make_unique<TTaskListView>(Grid, *FManager);
  View->SetUpColumns();
  ReadColumnWidths();
  ReadSwitches();
  SetScheduleLoaded(false);
}

void TMainForm::FormShow() {
  // Showing the window again from the icon's menu repeats nothing.
  if (FCommandLineHandled) return;
  FCommandLineHandled = true;
  HandleCommandLine();
}

void TMainForm::FormDestroy() {
  // The icon goes while its callback window still exists.
  const ScopeExit release([this] {
    // An error box of the dialog on the stack keeps it until the box returns.
    TaskDialog.reset();
    View.reset();
    // A launch on the stack keeps the manager until it returns.
    FManager.reset();
    // Likewise the icon, when its menu closed the window.
    TrayIcon.reset();
  });
  // A window whose creation failed half way has no settings to keep.
  if (FIniFile && FManager) {
    if (FSessionEnding) {
      WriteSettingsQuietly();
    } else {
      WriteSettings();
    }
  }
  FIniFile.reset();
}

LRESULT TMainForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TASKS_UPDATED:
      // Ends come in bursts (a hundred programs of one minute ending
      // together): their refill waits behind the ends already queued.
      if (FSystem.TellingRunEnd()) {
        if (!FRefreshPending)
          FRefreshPending = PostMessageW(Handle(), kRefreshTasksMessage, 0, 0) != FALSE;
        if (FRefreshPending) return 0;
      }
      WMTasksUpdated();
      return 0;
    case kRefreshTasksMessage:
      FRefreshPending = false;
      WMTasksUpdated();
      return 0;
    case WM_RUNS_FAILED:
      WMRunsFailed();
      return 0;
    case WM_TASKS_RELOADED:
      WMTasksReloaded();
      return 0;
    case WM_SCHEDULER_STOPPED:
      WMSchedulerStopped();
      return 0;
    case WM_CHECK_FAILED:
      WMCheckFailed();
      return 0;
    case WM_ENDSESSION:
      // Windows ends the process after this message without destroying the
      // window: the settings are written now, as a close writes them.
      if (wParam && FIniFile && FManager) {
        FSessionEnding = true;
        FManager->KeepCheckedMinute();
        WriteSettingsQuietly();
      }
      return 0;
    case WM_POWERBROADCAST:
      // Kept before the PC sleeps: power lost in its sleep must not make a
      // caught-up run repeat one that happened.
      if (wParam == PBT_APMSUSPEND && FManager) FManager->KeepCheckedMinute();
      return TRUE;
    default:
      if (const UINT bringForward = TScheduleClaim::ComeForwardMessage();
          bringForward && message == bringForward) {
        BringForward();
        return 0;
      }
      return TForm::WndProc(message, wParam, lParam);
  }
}

void TMainForm::OpenScheduleFile(const std::string& path) {
  SetScheduleLoaded(false);
  try {
    FScheduleFileName = path;
    if (!FileExists(path)) {
      throw Exception(Format(WideToAnsi(L"設定ファイル[%s]は見つかりませんでした。").c_str(), path.c_str()));
    }
    FManager->SetFileName(path);
  } catch (...) {
    FScheduleFileName.clear();
    Grid.ClearCells(false, false);
    Grid.SetVisible(false);
    NoTasksLabel.SetVisible(false);
    throw;
  }
}

void TMainForm::SetScheduleLoaded(bool loaded) {
  FScheduleLoaded = loaded;
  ActionConfig.SetEnabled(loaded);
  ActionZarnStart.SetEnabled(loaded);
  ActionExecuteCurrentTask.SetEnabled(loaded);
  UpdateTaskActions(Grid.Row());
  UpdateStartAtLogon();
}

void TMainForm::SetLogLevel(std::uint8_t level) {
  FManager->SetLogLevel(static_cast<TLogLevel>(level));
  ActionSetLogLevelToInfo.SetChecked(level == 0);
  ActionSetLogLevelToDebug.SetChecked(level == 1);
}

void TMainForm::WMTasksUpdated() {
  // Nothing is left to show once FormDestroy has let the manager go.
  if (!View || !FManager) return;
  View->FillGrid();
  if (const TCronTask* task = FManager->GetLastTask()) {
    // The name in full, whatever the code page holds.
    StatusBar.SetPanelWideText(0, AnsiToWide(FSystem.DateTimeText(task->LastRun())) + L": " +
                                      WideOfTaskText(task->Name()) + L" executed.");
  } else {
    StatusBar.SetPanelText(0, Format("%s: %s", NowText().c_str(), "checked"));
  }
  StatusBar.SetPanelText(1, FManager->GetLastResultText());
  StatusBar.SetPanelText(2, StatusNote(Grid.Row()));
  ShowWhetherTasks();
  // A run started or ended: the stop item follows.
  UpdateTaskActions(Grid.Row());
}

std::string TMainForm::FileNote() {
  if (!FManager) return {};
  if (FManager->FileRemoved()) {
    return WideToAnsi(L"設定ﾌｧｲﾙが見つかりません。読み込み済みのﾀｽｸで実行を続けます。");
  }
  if (FManager->ReadingNotes().empty()) return {};
  return Format(WideToAnsi(L"設定ﾌｧｲﾙを推測で読み込みました: %s").c_str(),
                NotesSummaryJapanese(FSystem, FManager->ReadingNotes()).c_str());
}

std::string TMainForm::StatusNote(int row) {
  const std::string file = FileNote();
  const std::string task = View ? View->NoteOfRow(row) : std::string();
  if (file.empty() || task.empty()) return file + task;
  return file + "  " + task;
}

// A schedule without tasks says so instead of showing an empty grid.
void TMainForm::ShowWhetherTasks() {
  const bool none = FScheduleLoaded && FManager && FManager->Tasks().empty();
  if (none) Grid.SetVisible(false);
  NoTasksLabel.SetVisible(none);
}

void TMainForm::WMSchedulerStopped() {
  if (FManager) ShowStoppedAfterFailure();
}

void TMainForm::WMCheckFailed() {
  if (!FManager) return;
  // A changed file that could not be read left no task behind the rows.
  UpdateTaskActions(Grid.Row());
  ShowWhetherTasks();
  StatusBar.SetPanelText(2, StatusNote(Grid.Row()));
  ShowFailureBalloon(FManager->LastCheckFailures());
}

void TMainForm::WMRunsFailed() {
  if (!FManager) return;
  ShowFailureBalloon(FManager->LastRunFailures());
}

void TMainForm::ShowFailureBalloon(const std::vector<TCheckFailure>& failures) {
  if (!TrayIcon || !ActionNotifyFailures.Checked()) return;
  if (failures.empty()) return;
  FBalloonTask = nullptr;
  for (const TCheckFailure& failure : failures) {
    if (!failure.task) continue;
    FBalloonTask = failure.task;
    FBalloonGeneration = failure.generation;
    break;
  }
  TrayIcon->SetBalloonHint(FailureBalloonText(failures, TTrayIcon::MaxBalloonHintChars));
  // The log and the red row still tell; no box for a shell without balloons.
  if (!TrayIcon->ShowBalloonHint()) FManager->Logger("failure balloon not shown: the shell refused it");
}

void TMainForm::BalloonClick() {
  BringForward();
  if (FBalloonTask && View && FManager && FBalloonGeneration == FManager->TasksGeneration()) {
    View->SelectTask(FBalloonTask);
  }
}

void TMainForm::WMTasksReloaded() {
  if (!View || !FManager) return;
  SetCaption(Format("%s [ %s ]", GetTitleText().c_str(), FScheduleFileName.c_str()));
  SetScheduleLoaded(true);
  View->RebuildRows();
  UpdateTaskActions(Grid.Row());
}

}  // namespace zarn
