#pragma once

#include "engine/scheduler/zarn_manage.h"
#include "tools/zarncheck/console.h"
#include "tools/zarncheck/schedule_check.h"

namespace zarn::check {

// Writes every rewrite of cron's shorthand into the manager's file in one
// save, as the task dialog saves (only those fields change; FILE.bak keeps
// the file as it was), and prints each field it changed on standard output,
// "name: minute "*/5" -> "0,5,..."", or that there was nothing to rewrite.
// A shorthand field without an exact rewrite is left as it is, with a
// warning on standard error. esUnreadable, with the refusal's message, when
// the file cannot be saved.
ExitStatus FixTasks(TZarnManage& manager, Console& console);

}  // namespace zarn::check
