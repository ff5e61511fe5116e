#include "ui/main.h"

#include "engine/errors.h"
#include "engine/format.h"
#include "engine/runs/run_decision.h"
#include "engine/saving/new_schedule.h"
#include "engine/scheduler/cron_task.h"
#include "engine/task_text.h"
#include "platform/Utils.h"
#include "platform/VerRes.h"
#include "platform/ansi_text.h"
#include "platform/file_replace.h"
#include "ui/framework/question_box.h"
#include "ui/framework/wait_cursor.h"

namespace zarn {

std::string PathParameter(const std::string& path) {
  if (path.find(' ') == std::string::npos) return path;
  return "\"" + path + "\"";
}

void TMainForm::ActionFileNewExecute() {
  if (!NewFileDialog.Execute(Handle())) return;
  const std::string path = NewFileDialog.FileName();
  try {
    WriteWholeFile(path, NewScheduleBytes(), path + ".bak");
  } catch (const EInOutError& error) {
    throw Exception(
        Format(WideToAnsi(L"設定ファイル[%s]を作成できませんでした。\n%s").c_str(), path.c_str(), error.what()));
  }
  // From here on as an open from the dialog.
  if (FManager->Enabled()) ActionZarnStartExecute();
  OpenScheduleFile(path);
}

void TMainForm::ActionFileOpenExecute() {
  if (!OpenDialog.Execute(Handle())) return;
  if (FManager->Enabled()) ActionZarnStartExecute();
  OpenScheduleFile(OpenDialog.FileName());
}

void TMainForm::ActionZarnStartExecute() {
  TWaitCursor wait;
  if (FManager->Enabled()) {
    ShowSchedulerState(false);
    FManager->SetEnabled(false);
    FScheduleClaim.reset();
    return;
  }
  ClaimScheduleFile();
  try {
    ShowSchedulerState(true);
    FManager->SetEnabled(true);
  } catch (...) {
    ShowStoppedAfterFailure();
    throw;
  }
}

void TMainForm::ShowSchedulerState(bool running) {
  const wchar_t* const form = running ? L"%s [ 実行中 %s (start %s) ]" : L"%s [ 停止中 %s (stop %s) ]";
  const std::string caption =
      Format(WideToAnsi(form).c_str(), GetTitleText().c_str(), FScheduleFileName.c_str(), NowText().c_str());
  ActionZarnStart.SetCaption(running ? L"停止" : L"開始");
  SetCaption(caption);
  TrayIcon->SetTipHelp(caption);
}

void TMainForm::ShowStoppedAfterFailure() noexcept {
  FScheduleClaim.reset();
  try {
    FManager->SetEnabled(false);
    ShowSchedulerState(false);
  } catch (...) {
    // What failed first is what the error box tells.
  }
}

void TMainForm::ClaimScheduleFile() {
  FScheduleClaim = TScheduleClaim::TryClaim(FScheduleFileName, Handle());
  if (FScheduleClaim) return;
  TScheduleClaim::AskHolderToComeForward(FScheduleFileName);
  throw Exception(
      Format(WideToAnsi(L"設定ファイル[%s]は、別のZarnが実行中です。").c_str(), FScheduleFileName.c_str()));
}

void TMainForm::BringForward() {
  if (!Visible()) SetVisible(true);
  if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
  // A dialog open over the window keeps the keys: it comes forward, not the
  // window it disables.
  SetForegroundWindow(GetLastActivePopup(Handle()));
}

void TMainForm::ActionExecuteCurrentTaskExecute() {
  // A row without a task (no tasks, or rows of a list that is gone) runs nothing.
  TCronTask* task = View->GetSelectedTask();
  if (!task) return;
  bool anotherCopy = false;
  if (FManager->RunByHandDecision(*task) == TDueAction::daAsk) {
    const TTaskChoice choice = ChoiceOf(*task);
    const std::string question =
        Format(WideToAnsi(L"ﾀｽｸ[%s]は実行中です。\nもう1つ実行しますか？").c_str(),
               TaskTextToAnsi(FManager->System(), choice.texts.name).c_str());
    anotherCopy = AskYesNo(Handle(), question);
    // The box's message loop may have closed the window or read the file again.
    if (!FManager) return;
    task = FManager->Tasks()[CurrentIndex(choice)].get();
  }
  // No: nothing is launched, and the log says it was skipped.
  FManager->ExecuteByHand(*task, anotherCopy);
  // A close in the launch's message loop has let the manager and its tasks go.
  if (!FManager) return;
  WMTasksUpdated();
}

void TMainForm::ActionConfigExecute() {
  const std::string editor = FindAssociatedApp("txt");
  const std::string directory = GetAppDir();
  ShellRun(editor, PathParameter(FScheduleFileName), directory, SW_SHOW);
}

void TMainForm::ActionExitExecute() { Close(); }

void TMainForm::ActionShowLogExecute() {
  const std::string log = FManager->LogFileName();
  const std::string editor = FindAssociatedApp("txt");
  ShellRun(editor, PathParameter(log), "", SW_SHOW);
}

void TMainForm::ActionSetLogLevelToInfoExecute() { SetLogLevel(0); }

void TMainForm::ActionSetLogLevelToDebugExecute() { SetLogLevel(1); }

void TMainForm::ActionLogWriteToEventLogExecute() {
  ActionLogWriteToEventLog.SetChecked(!ActionLogWriteToEventLog.Checked());
  FManager->SetWriteToEventLog(ActionLogWriteToEventLog.Checked());
}

void TMainForm::ActionNotifyFailuresExecute() {
  ActionNotifyFailures.SetChecked(!ActionNotifyFailures.Checked());
}

void TMainForm::ActionHelpExecute() {
  const std::string page = GetAppDir() + "doc\\index.html";
  const std::string browser = GetBrowser();
  ShellRun(browser, PathParameter(page), "", SW_SHOW);
}

void TMainForm::ActionShowMainFormExecute() { SetVisible(!Visible()); }

void TMainForm::GridSelectCell(TStringGrid& sender, TSelectCellEvent& /*event*/) {
  ActionExecuteCurrentTask.SetEnabled(sender.Row() > 0);
}

}  // namespace zarn
