#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/file/schedule_layout.h"
#include "engine/format.h"
#include "engine/refusal.h"
#include "engine/saving/task_edit.h"
#include "engine/saving/task_edit_writing.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/task_values.h"

namespace zarn {
namespace {

const char* EditVerb(TaskEditKind kind) {
  switch (kind) {
    case TaskEditKind::ekAdd:
      return "added";
    case TaskEditKind::ekDelete:
      return "deleted";
    case TaskEditKind::ekChange:
      break;
  }
  return "changed";
}

}  // namespace

std::optional<std::size_t> TZarnManage::SaveTaskEdit(const TTaskEdit& edit) {
  return SaveTaskEdits(std::span(&edit, 1));
}

std::optional<std::size_t> TZarnManage::SaveTaskEdits(std::span<const TTaskEdit> edits) {
  const std::string path = FFileName;
  CheckSavable(path);
  std::vector<TTaskTexts> expected;
  expected.reserve(FSchedule.tasks.size());
  for (const auto& task : FSchedule.tasks) expected.push_back(task->Texts());
  const Reading& read = *FSchedule.reading;
  // Each edit is spliced into the bytes the one before left, and the whole
  // is read back and swapped in once: one backup, of the file as it was.
  std::string bytes = read.bytes;
  std::shared_ptr<const TScheduleLayout> layout = read.layout;
  std::optional<std::size_t> taskIndex;
  std::vector<std::string> savedLines;
  for (const TTaskEdit& edit : edits) {
    if (bytes != read.bytes) layout = std::make_shared<TScheduleLayout>(FindScheduleLayout(FSystem, bytes));
    const TTaskEditResult result = WriteTaskEdit(FSystem, path, bytes, *layout, expected, edit);
    const std::string deletedName =
        edit.kind == TaskEditKind::ekDelete ? expected[edit.taskIndex].name : std::string();
    expected = ExpectedAfterEdit(result, expected, edit);
    taskIndex = result.taskIndex;
    if (result.bytes == bytes) continue;
    bytes = result.bytes;
    const std::string& taskName = taskIndex ? expected[*taskIndex].name : deletedName;
    savedLines.push_back(
        Format("%s saved: task %s %s.", path.c_str(), taskName.c_str(), EditVerb(edit.kind)));
  }
  if (bytes == read.bytes) return taskIndex;

  // The reading's lines wait for the outcome: a refused save logs nothing.
  TRunLog::Hold logLines(FRunLog);
  // Until the new bytes are in the file, the schedule as it was is kept
  // aside, to come back whole on any failure, with the log folder it named;
  // its header stays in effect for the reading back.
  const std::string keptLogDir = LogDirText();
  Schedule kept = TakeSchedule();
  try {
    ReadBack(path, bytes, expected, kept.header, keptLogDir);
    CommitFile(path, bytes);
  } catch (...) {
    ClearTasks();
    PutScheduleBack(std::move(kept));
    SetLogDir(keptLogDir);
    throw;
  }
  // A task the edits did not touch goes on counting. Several edits change
  // texts in place (zarncheck's --fix), so the changed tasks' texts differ
  // from their old ones and only the others keep their counts.
  if (edits.size() == 1 || std::ranges::all_of(edits, [](const TTaskEdit& edit) {
        return edit.kind == TaskEditKind::ekChange;
      })) {
    KeepRunStates(kept, edits.front(), edits.size() == 1 ? taskIndex : edits.front().taskIndex);
  }
  RetireTasks(kept.tasks);
  FFileTimeStamp = FSystem.FileModifiedTime(path);
  // The window shows the new list even when its lines cannot be written.
  try {
    // The first edit leads the reading's lines; the hold ends with it.
    logLines.Keep(savedLines.front());
    for (std::size_t i = 1; i < savedLines.size(); ++i) Logger(savedLines[i]);
  } catch (...) {
    OnReload();
    throw;
  }
  OnReload();
  AimWakeTimer();
  return taskIndex;
}

// The new list is the old one with the edit applied: each task the edit did
// not touch stands at its old place, or one before it after a delete, with
// the same texts, and goes on counting where its old self stopped.
void TZarnManage::KeepRunStates(const Schedule& before, const TTaskEdit& edit,
                                std::optional<std::size_t> editedIndex) {
  const TaskList& after = FSchedule.tasks;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (edit.kind != TaskEditKind::ekDelete && editedIndex == i) continue;
    const std::size_t old = edit.kind == TaskEditKind::ekDelete && i >= edit.taskIndex ? i + 1 : i;
    if (old >= before.tasks.size()) continue;
    const TCronTask& was = *before.tasks[old];
    if (was.Texts() != after[i]->Texts()) continue;
    after[i]->TakeRunState(was);
    if (before.lastTask == &was) FSchedule.lastTask = after[i].get();
  }
}

void TZarnManage::CheckSavable(const std::string& path) {
  // Reloading under a running check would end it before its last tasks.
  if (FChecking) {
    Refuse(FSystem, u"タスクの確認中のため保存できませんでした。少し待ってから、もう一度保存してください。");
  }
  const std::optional<Reading>& read = FSchedule.reading;
  // A file that went cannot be reopened either: nothing to offer but the news.
  if (read && read->path == path && !FSystem.FileExists(path)) {
    Refuse(FSystem, u"設定ファイル( %s )は削除されたか移動されたため、保存しませんでした。", path);
  }
  if (!read || read->path != path || FSystem.LoadFile(path) != read->bytes) {
    Refuse(FSystem,
           u"設定ファイル( %s )は読み込んだ後にほかのプログラムで変更されたため、保存しませんでした。"
           u"設定ファイルを開き直してから、もう一度編集してください。",
           path);
  }
}

void TZarnManage::ReadBack(const std::string& path, const std::string& bytes,
                           const std::vector<TTaskTexts>& expected, const ScheduleHeader& header,
                           const std::string& logDirText) {
  bool same = false;
  try {
    ReadSchedule(path, &bytes);
    same = FSchedule.header == header && LogDirText() == logDirText &&
           std::ranges::equal(expected, FSchedule.tasks, {}, {}, [](const auto& task) { return task->Texts(); });
  } catch (const EInOutError&) {
    throw;  // the log, not the file: its own message says what failed
  } catch (const std::exception&) {
    same = false;
  }
  if (!same) Refuse(FSystem, kUnusualStructure, path);
}

void TZarnManage::CommitFile(const std::string& path, const std::string& bytes) {
  try {
    FSystem.ReplaceFileContents(path, bytes, path + ".bak");
  } catch (const EInOutError& error) {
    const std::string format =
        FSystem.WideToAnsi(u"設定ファイル( %s )を保存できませんでした。変更は書き込まれていません。\n%s");
    throw EInOutError(Format(format.c_str(), path.c_str(), error.what()));
  }
}

// The task list the edit should give, each task as the reader makes it of
// the texts written.
std::vector<TTaskTexts> TZarnManage::ExpectedAfterEdit(const TTaskEditResult& result,
                                                      const std::vector<TTaskTexts>& shown,
                                                      const TTaskEdit& edit) {
  std::vector<TTaskTexts> expected = shown;
  if (edit.kind == TaskEditKind::ekDelete) {
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(edit.taskIndex));
    return expected;
  }
  TCronTask probe(*this);
  probe.SetTexts(result.fileTexts);
  if (edit.kind == TaskEditKind::ekAdd) {
    expected.push_back(probe.Texts());
  } else {
    expected[*result.taskIndex] = probe.Texts();
  }
  return expected;
}

}  // namespace zarn
