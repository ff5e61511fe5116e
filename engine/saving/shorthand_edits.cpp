/*
 * Turns the field rewrites found for each task into change edits that carry the task's full texts.
 * Changes neither add nor remove tasks, so each index stays right while the edits are applied.
 */
#include "engine/saving/shorthand_edits.h"

#include "engine/fields/field_rewrite.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"

namespace zarn {

std::vector<TTaskEdit> ShorthandEdits(const TZarnManage::TaskList& tasks) {
  std::vector<TTaskEdit> edits;
  for (std::size_t index = 0; index < tasks.size(); ++index) {
    const TCronTask& task = *tasks[index];
    const std::vector<FieldRewrite> rewrites = ShorthandFields(task);
    if (!AnyRewrite(rewrites)) continue;
    edits.push_back({TaskEditKind::ekChange, index, WithRewrites(task.Texts(), rewrites)});
  }
  return edits;
}

}  // namespace zarn
