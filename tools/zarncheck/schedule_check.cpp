#include "tools/zarncheck/schedule_check.h"

#include <algorithm>

#include "engine/fields/field_diagnosis.h"
#include "engine/format.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"

namespace zarn::check {
namespace {

std::string ClockText(std::int64_t wall) {
  const CalendarMinute t = CalendarOfWallMinute(wall);
  return Format("%02d:%02d", t.hour, t.minute);
}

// Why a run on a day the clock changes is where it is: the minute after a
// jump that skipped a due minute, or a minute the clock shows a second time.
std::string ClockNote(const ScheduleSlots& slots, const CalendarMinute& run, bool again,
                      LocalZone& zone) {
  const LocalZone::Around around = zone.ChangesAround(WallMinuteOf(run));
  if (again && around.after.shiftMinutes < 0) {
    const ClockChange& back = around.after;
    return "\t(again: the clock goes back to " + ClockText(back.at + back.shiftMinutes) + " at " +
           ClockText(back.at) + ")";
  }
  const ClockChange& change = around.atOrBefore;
  const std::int64_t after = change.at + change.shiftMinutes;
  if (change.shiftMinutes <= 0 || WallMinuteOf(run) != after) return "";
  const std::vector<CalendarMinute> inJump = NextRuns(slots, CalendarOfWallMinute(change.at), 1);
  if (inJump.empty() || WallMinuteOf(inJump.front()) >= after) return "";
  return "\t(due while the clock skips " + ClockText(change.at) + "-" + ClockText(after - 1) + ")";
}

// A field's warning, with what cron means by it when it is cron's shorthand.
std::string WithRewrite(std::string warning, const std::vector<FieldRewrite>& rewrites,
                        ScheduleField field) {
  if (const FieldRewrite* rewrite = RewriteOf(rewrites, field)) warning += DescribeRewrite(*rewrite);
  return warning;
}

std::string NeverDueText(const std::vector<NeverReason>& reasons,
                         const std::vector<FieldRewrite>& rewrites) {
  std::string text;
  for (const NeverReason& reason : reasons) {
    if (!text.empty()) text += "; ";
    const auto* empty = std::get_if<EmptyField>(&reason);
    text += empty ? WithRewrite(DescribeReason(reason), rewrites, empty->field) : DescribeReason(reason);
  }
  return text;
}

}  // namespace

ExitStatus CheckTasks(const TZarnManage::TaskList& tasks, const CalendarMinute& from,
                      std::size_t count, LocalZone& zone, Console& console) {
  ExitStatus status = esAllCanRun;
  for (const auto& task : tasks) {
    const std::vector<NeverReason> reasons = NeverDueReasons(*task);
    const std::vector<FieldRewrite> rewrites = ShorthandFields(*task);
    if (!reasons.empty() && task->Enabled()) {
      console.Out(task->Name() + "\tnever\n");
      console.Err("warning: " + task->Name() + ": never due: " + NeverDueText(reasons, rewrites) +
                  "\n");
      status = esSomeNeverDue;
      continue;
    }
    const ScheduleSlots slots = task->Slots();
    // Off by the user's choice, which is no fault: its warnings still come.
    if (!task->Enabled()) console.Out(task->Name() + "\toff\n");
    const std::vector<CalendarMinute> runs =
        task->Enabled() ? NextRuns(slots, from, count, zone) : std::vector<CalendarMinute>{};
    for (size_t i = 0; i < runs.size(); ++i) {
      const CalendarMinute& run = runs[i];
      // A minute shown before, or before the start, is the clock's second pass.
      const bool again =
          run < from || std::find(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(i), run) !=
                            runs.begin() + static_cast<std::ptrdiff_t>(i);
      console.Out(task->Name() +
                  Format("\t%04d-%02d-%02d %02d:%02d", run.year, run.month, run.day, run.hour,
                         run.minute) +
                  ClockNote(slots, run, again, zone) + "\n");
    }
    for (const MisreadField& misread : MisreadFields(*task)) {
      console.Err("warning: " + task->Name() + ": " +
                  WithRewrite(DescribeMisread(misread), rewrites, misread.field) + "\n");
    }
    for (const std::string& misread : MisreadValues(task->Texts())) {
      console.Err("warning: " + task->Name() + ": " + misread + "\n");
    }
  }
  return status;
}

}  // namespace zarn::check
