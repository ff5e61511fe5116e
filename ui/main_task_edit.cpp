#include "ui/main.h"

#include "base/scope_exit.h"
#include "engine/errors.h"
#include "engine/file/schedule_text_decoding.h"
#include "engine/format.h"
#include "engine/scheduler/cron_task.h"
#include "engine/task_text.h"
#include "engine/task_values.h"
#include "platform/ansi_text.h"
#include "ui/framework/question_box.h"

namespace zarn {

void TMainForm::UpdateTaskActions(int row) {
  const bool taskSelected = FScheduleLoaded && View && View->TaskOfRow(row);
  ActionTaskAdd.SetEnabled(FScheduleLoaded);
  ActionTaskEdit.SetEnabled(taskSelected);
  ActionTaskDelete.SetEnabled(taskSelected);
  ActionTaskEnable.SetEnabled(taskSelected);
  const TCronTask* task = taskSelected ? View->TaskOfRow(row) : nullptr;
  ActionTaskEnable.SetCaption(task && !task->Enabled() ? kTurnOnCaption : kTurnOffCaption);
  ActionStopRun.SetEnabled(task && FManager && FManager->HasRunInProgress(*task));
}

void TMainForm::ActionStopRunExecute() {
  const TCronTask* task = View->GetSelectedTask();
  if (!task || !FManager->HasRunInProgress(*task)) return;
  const TTaskChoice choice = ChoiceOf(*task);
  const std::string question =
      Format(WideToAnsi(L"実行中のﾀｽｸ[%s]を終了しますか？").c_str(),
             TaskTextToAnsi(FManager->System(), choice.texts.name).c_str());
  if (!AskYesNo(Handle(), question)) return;
  // The box's message loop may have closed the window or read the file again.
  if (!FManager) return;
  const std::size_t index = CurrentIndex(choice);
  FManager->StopRun(*FManager->Tasks()[index]);
  WMTasksUpdated();
}

TMainForm::TTaskChoice TMainForm::ChoiceOf(const TCronTask& task) const {
  const TZarnManage::TaskList& tasks = FManager->Tasks();
  std::size_t index = 0;
  while (index < tasks.size() && tasks[index].get() != &task) ++index;
  return {index, task.Texts(), FManager->TasksGeneration()};
}

std::size_t TMainForm::CurrentIndex(const TTaskChoice& choice) const {
  const TZarnManage::TaskList& tasks = FManager->Tasks();
  // The scheduler reads a changed file by itself while a dialog or a box is open.
  if (choice.generation != FManager->TasksGeneration() &&
      (choice.index >= tasks.size() || tasks[choice.index]->Texts() != choice.texts)) {
    throw Exception(Format(WideToAnsi(L"設定ファイルが読み直され、ﾀｽｸ[%s]は見つかりませんでした。"
                                      L"ﾀｽｸを選び直してください。")
                               .c_str(),
                           TaskTextToAnsi(FManager->System(), choice.texts.name).c_str()));
  }
  return choice.index;
}

void TMainForm::ActionTaskAddExecute() {
  TTaskChoice choice;
  choice.texts = DefaultTaskTexts();
  choice.generation = FManager->TasksGeneration();
  OpenTaskDialog(TaskEditKind::ekAdd, choice);
}

void TMainForm::ActionTaskEditExecute() {
  const TCronTask* task = View->GetSelectedTask();
  if (!task) return;
  OpenTaskDialog(TaskEditKind::ekChange, ChoiceOf(*task));
}

void TMainForm::ActionTaskDeleteExecute() {
  const TCronTask* task = View->GetSelectedTask();
  if (!task) return;
  const TTaskChoice choice = ChoiceOf(*task);
  const std::string question = Format(WideToAnsi(L"ﾀｽｸ[%s]を削除しますか？").c_str(),
                                      TaskTextToAnsi(FManager->System(), choice.texts.name).c_str());
  if (!AskYesNo(Handle(), question)) return;
  // The box's message loop may have closed the window.
  if (!FManager) return;
  TTaskEdit edit;
  edit.kind = TaskEditKind::ekDelete;
  edit.taskIndex = CurrentIndex(choice);
  SaveEdit(edit);
}

void TMainForm::ActionTaskEnableExecute() {
  const TCronTask* task = View->GetSelectedTask();
  if (!task) return;
  const TTaskChoice choice = ChoiceOf(*task);
  TTaskEdit edit;
  edit.kind = TaskEditKind::ekChange;
  edit.taskIndex = CurrentIndex(choice);
  edit.texts = choice.texts;
  // One character assigned: GCC 12 takes a literal's assignment for an overlap.
  edit.texts.enabled.assign(1, task->Enabled() ? '0' : '1');
  const std::optional<std::size_t> saved = SaveEdit(edit);
  if (saved && *saved < FManager->Tasks().size()) View->SelectTask(FManager->Tasks()[*saved].get());
}

std::optional<std::size_t> TMainForm::SaveEdit(const TTaskEdit& edit) {
  // The reading that follows a save shows the file's caption; the scheduler
  // goes on, and so does what the caption says of it.
  const std::wstring caption = Text();
  const bool running = FManager->Enabled();
  const ScopeExit keepCaption([this, running, &caption] {
    if (running && FManager && FManager->Enabled()) SetWindowTextW(Handle(), caption.c_str());
  });
  return FManager->SaveTaskEdit(edit);
}

void TMainForm::OpenTaskDialog(TaskEditKind kind, const TTaskChoice& choice) {
  TaskDialog = MakeIdlePtr<TTaskDialog>(FSystem);
  // Shift_JIS, JIS and EUC files hold only what the code page holds.
  TaskDialog->SetAnyCharacter(ScheduleEncodingOf(FManager->Encoding()) == seUtf8);
  TaskDialog->OnSave = [this, kind, choice](const TTaskTexts& texts) { SaveTaskEdit(kind, choice, texts); };
  TaskDialog->Show(Handle(), kind, choice.texts);
}

void TMainForm::SaveTaskEdit(TaskEditKind kind, const TTaskChoice& choice, const TTaskTexts& texts) {
  TTaskEdit edit;
  edit.kind = kind;
  edit.texts = texts;
  if (kind != TaskEditKind::ekAdd) edit.taskIndex = CurrentIndex(choice);
  const std::optional<std::size_t> saved = SaveEdit(edit);
  // The grid may be sorted: the row is the one that carries the task.
  if (saved && *saved < FManager->Tasks().size()) View->SelectTask(FManager->Tasks()[*saved].get());
}

}  // namespace zarn
