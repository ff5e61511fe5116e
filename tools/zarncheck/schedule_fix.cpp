/*
 * Turns the cron shorthand of the loaded tasks into edits and saves them through the manager. A
 * first pass over the tasks gives the warnings and collects the report lines; the edits are then
 * built from the same tasks.
 */
#include "tools/zarncheck/schedule_fix.h"

#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/fields/field_rewrite.h"
#include "engine/saving/shorthand_edits.h"
#include "engine/saving/task_edit.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"

namespace zarn::check {

ExitStatus FixTasks(TZarnManage& manager, Console& console) {
  std::vector<std::string> changes;
  for (const auto& task : manager.Tasks()) {
    for (const FieldRewrite& rewrite : ShorthandFields(*task)) {
      if (rewrite.writes.empty()) {
        console.Err("warning: " + task->Name() + ": " + InfoOf(rewrite.field).name + " \"" +
                    rewrite.text + "\" is left as it is" + DescribeRewrite(rewrite) + "\n");
      }
      for (const FieldText& write : rewrite.writes) {
        // Worded before the save, while the task's texts still hold the old value shown beside the
        // new one.
        changes.push_back(task->Name() + ": " +
                          DescribeWrite(write, task->Texts().Field(write.field)) + "\n");
      }
    }
  }
  const std::vector<TTaskEdit> edits = ShorthandEdits(manager.Tasks());
  // Warnings given above do not change the status returned here.
  if (edits.empty()) {
    console.Out(manager.FileName() + ": nothing to rewrite\n");
    return esAllCanRun;
  }
  try {
    manager.SaveTaskEdits(edits);
  } catch (const Exception& error) {
    console.Err(std::string(error.what()) + "\n");
    return esUnreadable;
  }
  // Printed only now, so that a refused save reports no change.
  for (const std::string& change : changes) console.Out(change);
  return esAllCanRun;
}

}  // namespace zarn::check
