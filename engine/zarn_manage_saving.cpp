#include <algorithm>
#include <string>
#include <vector>

#include "engine/cron_task.h"
#include "engine/errors.h"
#include "engine/format.h"
#include "engine/quiet_reading_system.h"
#include "engine/task_edit.h"
#include "engine/task_edit_writing.h"
#include "engine/task_values.h"
#include "engine/zarn_manage.h"

namespace zarn {
namespace {

bool SameTexts(const TTaskTexts& a, const TTaskTexts& b) {
  return std::all_of(kTaskValues.begin(), kTaskValues.end(), [&](TTaskValue value) {
    return TaskValueText(a, value) == TaskValueText(b, value);
  });
}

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
  const TTaskEditResult result = WriteTaskEdit(FSystem, path, FLastReading->bytes, shown, edit);
  if (result.bytes == FLastReading->bytes) return result.taskIndex;

  const std::string taskName = CheckEditReadsBack(result, shown, edit);
  try {
    FSystem.ReplaceFileContents(path, result.bytes, path + ".bak");
  } catch (const EInOutError& error) {
    const std::string format =
        FSystem.WideToAnsi(u"設定ファイル( %s )を保存できませんでした。変更は書き込まれていません。\n%s");
    throw EInOutError(Format(format.c_str(), path.c_str(), error.what()));
  }
  Logger(Format("%s saved: task %s %s.", path.c_str(), taskName.c_str(), EditVerb(edit.kind)));
  SetFileName(path);
  return result.taskIndex;
}

// Reads the new bytes with the manager's own reader, in memory and without
// a log, and compares every task with the list the edit should give. Returns
// the edited task's name; throws when anything differs.
std::string TZarnManage::CheckEditReadsBack(const TTaskEditResult& result,
                                            const std::vector<TTaskTexts>& shown,
                                            const TTaskEdit& edit) {
  QuietReadingSystem quiet(FSystem, FFileName, result.bytes);
  TZarnManage reader(quiet);
  reader.FLogSilenced = true;
  std::vector<TTaskTexts> expected = shown;
  std::string taskName;
  if (edit.kind == TaskEditKind::ekDelete) {
    taskName = shown[edit.taskIndex].name;
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(edit.taskIndex));
  } else {
    // As the reader makes a task of the file's texts.
    TCronTask probe(reader);
    probe.SetTexts(result.fileTexts);
    taskName = probe.Name();
    if (edit.kind == TaskEditKind::ekAdd) {
      expected.push_back(probe.Texts());
    } else {
      expected[*result.taskIndex] = probe.Texts();
    }
  }
  bool same = false;
  try {
    reader.ParseFile(FFileName);
    same = reader.FormatVersion() == FFormatVersion && reader.Encoding() == FEncoding &&
           reader.LogDirText() == FLogDirText && reader.Tasks().size() == expected.size() &&
           std::equal(expected.begin(), expected.end(), reader.Tasks().begin(),
                      [](const TTaskTexts& texts, const auto& task) { return SameTexts(texts, task->Texts()); });
  } catch (const std::exception&) {
    same = false;
  }
  if (!same) throw Exception(UnusualStructureMessage(FSystem, FFileName));
  return taskName;
}

}  // namespace zarn
