#include "tools/zarncheck/schedule_check.h"

#include "engine/cron_task.h"
#include "engine/field_diagnosis.h"
#include "engine/format.h"

namespace zarn::check {

ExitStatus CheckTasks(const TZarnManage::TaskList& tasks, const CalendarMinute& from,
                      std::size_t count, LocalZone& zone, Console& console) {
  ExitStatus status = kAllCanRun;
  for (const auto& task : tasks) {
    const std::vector<NeverReason> reasons = NeverDueReasons(*task);
    if (!reasons.empty()) {
      console.Out(task->Name() + "\tnever\n");
      console.Err("warning: " + task->Name() + ": never due: " + DescribeReasons(reasons) + "\n");
      status = kSomeNeverDue;
      continue;
    }
    for (const CalendarMinute& run : NextRuns(ScheduleSlots::Of(*task), from, count, zone)) {
      console.Out(task->Name() + Format("\t%04d-%02d-%02d %02d:%02d\n", run.year, run.month,
                                        run.day, run.hour, run.minute));
    }
    for (const MisreadField& misread : MisreadFields(*task)) {
      console.Err("warning: " + task->Name() + ": " + DescribeMisread(misread) + "\n");
    }
  }
  return status;
}

}  // namespace zarn::check
