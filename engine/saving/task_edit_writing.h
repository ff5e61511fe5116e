#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/file/schedule_layout.h"
#include "engine/saving/task_edit.h"
#include "engine/scheduler/cron_task.h"
#include "engine/system.h"

namespace zarn {

// What one task edit makes of a schedule file.
struct TTaskEditResult {
  // The whole new file; the old one where the edit changes nothing.
  std::string bytes;
  // The stretch of the old file that was replaced; every byte before and
  // after it is in the new file as it was.
  TByteRange replaced;
  // The added or changed task's index in the task list (none after a delete).
  std::optional<std::size_t> taskIndex;
  // That task's texts as the file now gives them, before a task falls back
  // from a missing name to its command.
  TTaskTexts fileTexts;
};

// Splices one edit into the schedule file's bytes, changing only what the
// edit changes: values that did not change keep their bytes, a changed value
// replaces its element's content, a missing one becomes a new line with the
// task's indentation, a new task follows the last one, a deleted task goes
// with its line. shownTexts are the tasks as the manager holds them, one per
// task element. Throws Exception with a Japanese message naming the file
// (path) when the edit cannot be written safely.
TTaskEditResult WriteTaskEdit(ISystem& system, const std::string& path, const std::string& document,
                              const std::vector<TTaskTexts>& shownTexts, const TTaskEdit& edit);
// The same with the document's layout as its reading found it.
TTaskEditResult WriteTaskEdit(ISystem& system, const std::string& path, const std::string& document,
                              const TScheduleLayout& layout,
                              const std::vector<TTaskTexts>& shownTexts, const TTaskEdit& edit);

// The refusal of a file whose structure is too unusual to edit here; %s is
// its path.
inline constexpr const char16_t* kUnusualStructure =
    u"設定ファイル( %s )は構造が通常と異なるため、ここでは安全に保存できません。"
    u"「設定編集」でテキスト エディタから編集してください。";
// That message for path.
std::string UnusualStructureMessage(ISystem& system, const std::string& path);

}  // namespace zarn
