#pragma once

#include "engine/scheduler/zarn_manage.h"
#include "engine/system.h"
#include "tools/zarncheck/console.h"
#include "tools/zarncheck/schedule_check.h"

namespace zarn::check {

// For each task in file order, "name<TAB>words" on standard output: its
// schedule in the task dialog's Japanese words, or that it never runs and
// why, in full.
ExitStatus ExplainTasks(const TZarnManage::TaskList& tasks, Console& console);

}  // namespace zarn::check
