/*
 * Runs the field diagnosis on a task's own texts and slots and words the findings as one note.
 */
#include "engine/scheduler/task_diagnosis.h"

#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/launch_show.h"

namespace zarn {

std::vector<NeverReason> NeverDueReasons(const TCronTask& task) {
  return NeverDueReasons(task.Texts(), task.Slots());
}

std::vector<MisreadField> MisreadFields(const TCronTask& task) {
  return MisreadFields(task.Texts(), task.Slots());
}

std::vector<FieldRewrite> ShorthandFields(const TCronTask& task) {
  return ShorthandFields(task.Texts(), task.Slots());
}

std::string TaskFieldNote(const TCronTask& task) {
  const std::vector<NeverReason> reasons = NeverDueReasons(task);
  // Reasons for never running end the note here, so misreads are not even looked up.
  if (!reasons.empty()) return "never runs: " + DescribeReasons(reasons);
  std::string note;
  for (const MisreadField& misread : MisreadFields(task)) {
    // Nothing is put before the first finding, so A and B give "A; B".
    if (!note.empty()) note += "; ";
    note += DescribeMisread(misread);
  }
  for (const std::string& misread : MisreadValues(task.Texts())) {
    if (!note.empty()) note += "; ";
    note += misread;
  }
  return note;
}

}  // namespace zarn
