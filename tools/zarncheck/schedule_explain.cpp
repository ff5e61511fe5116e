/*
 * Prints one line per task and tells by the exit status whether some task is never due.
 */
#include "tools/zarncheck/schedule_explain.h"

#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"
#include "engine/task_text.h"
#include "engine/words/schedule_preview.h"

namespace zarn::check {

ExitStatus ExplainTasks(const TZarnManage::TaskList& tasks, Console& console) {
  ExitStatus status = esAllCanRun;
  for (const auto& task : tasks) {
    // Enabled() is not asked, so a task turned off can set this too, unlike in CheckTasks.
    if (!NeverDueReasons(*task).empty()) status = esSomeNeverDue;
    console.Out(task->Name() + "\t" + TaskTextFromWide(DescribeSchedule(task->Texts())) + "\n");
  }
  return status;
}

}  // namespace zarn::check
