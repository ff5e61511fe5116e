#include <algorithm>
#include <string>
#include <vector>

#include "base/scope_exit.h"
#include "engine/cron_task.h"
#include "engine/errors.h"
#include "engine/format.h"
#include "engine/task_edit.h"
#include "engine/task_edit_writing.h"
#include "engine/task_values.h"
#include "engine/zarn_manage.h"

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
  const std::string path = FFileName;
  // Reloading under a running check would end it before its last tasks.
  if (FChecking) {
    throw Exception(FSystem.WideToAnsi(
        u"タスクの確認中のため保存できませんでした。少し待ってから、もう一度保存してください。"));
  }
  if (!FLastReading || FLastReading->path != path || FSystem.LoadFile(path) != FLastReading->bytes) {
    const std::string format = FSystem.WideToAnsi(
        u"設定ファイル( %s )は読み込んだ後にほかのプログラムで変更されたため、保存しませんでした。"
        u"設定ファイルを開き直してから、もう一度編集してください。");
    throw Exception(Format(format.c_str(), path.c_str()));
  }
  std::vector<TTaskTexts> shown;
  shown.reserve(FTasks.size());
  for (const auto& task : FTasks) shown.push_back(task->Texts());
  const TTaskEditResult result =
      WriteTaskEdit(FSystem, path, FLastReading->bytes, *FLastReading->layout, shown, edit);
  if (result.bytes == FLastReading->bytes) return result.taskIndex;

  const std::vector<TTaskTexts> expected = ExpectedAfterEdit(result, shown, edit);

  // The new bytes are read as a reload reads them before they are written,
  // and only a reading that gives the expected list is written. Until then
  // the list as it was is kept aside, to come back on any failure.
  struct Kept {
    TaskList tasks;
    std::optional<Reading> reading;
    std::string formatVersion, logDirText, encoding;
    TCronTask* lastTask;
  } kept{std::move(FTasks), std::move(FLastReading), FFormatVersion, FLogDirText, FEncoding,
         FLastTask};
  FTasks.clear();
  // The reading's lines wait for the outcome: a refused save logs nothing.
  FLogBatch.emplace(FSystem, true);
  const ScopeExit dropLines([this] { FLogBatch.reset(); });
  try {
    bool same = false;
    try {
      ReadSchedule(path, &result.bytes);
      same = FFormatVersion == kept.formatVersion && FEncoding == kept.encoding &&
             FLogDirText == kept.logDirText && FTasks.size() == expected.size() &&
             std::equal(expected.begin(), expected.end(), FTasks.begin(),
                        [](const TTaskTexts& texts, const auto& task) {
                          return texts == task->Texts();
                        });
    } catch (const EInOutError&) {
      throw;  // the log, not the file: its own message says what failed
    } catch (const std::exception&) {
      same = false;
    }
    if (!same) throw Exception(UnusualStructureMessage(FSystem, path));
    try {
      FSystem.ReplaceFileContents(path, result.bytes, path + ".bak");
    } catch (const EInOutError& error) {
      const std::string format = FSystem.WideToAnsi(
          u"設定ファイル( %s )を保存できませんでした。変更は書き込まれていません。\n%s");
      throw EInOutError(Format(format.c_str(), path.c_str(), error.what()));
    }
  } catch (...) {
    ClearTasks();
    FTasks = std::move(kept.tasks);
    FLastReading = std::move(kept.reading);
    FFormatVersion = kept.formatVersion;
    FLogDirText = kept.logDirText;
    FEncoding = kept.encoding;
    FLastTask = kept.lastTask;
    throw;
  }
  RetireTasks(kept.tasks);
  const std::string taskName = edit.kind == TaskEditKind::ekDelete
                                   ? shown[edit.taskIndex].name
                                   : FTasks[*result.taskIndex]->Name();
  FFileTimeStamp = FSystem.FileModifiedTime(path);
  LogBatch reading = std::move(*FLogBatch);
  FLogBatch.reset();
  // The window shows the new list even when its lines cannot be written.
  try {
    Logger(Format("%s saved: task %s %s.", path.c_str(), taskName.c_str(), EditVerb(edit.kind)));
    WriteHeldBatch(reading);
  } catch (...) {
    OnReload();
    throw;
  }
  OnReload();
  AimWakeTimer();
  return result.taskIndex;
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
