#pragma once

#include <cstddef>

#include "engine/calendar/next_run.h"
#include "engine/scheduler/zarn_manage.h"
#include "tools/zarncheck/console.h"

namespace zarn::check {

enum ExitStatus { esAllCanRun = 0, esSomeNeverDue = 1, esUnreadable = 2 };

// For each task in file order: its next `count` runs at or after `from` on
// standard output, or "never" there and the reasons on standard error, or
// "off" for a task turned off; and
// there a warning for each field that still sets something but reads as other
// than it looks.
// The runs follow the local clock of `zone`, as the scheduler runs them; a
// run where a change of the clock put it says why after a tab.
ExitStatus CheckTasks(const TZarnManage::TaskList& tasks, const CalendarMinute& from,
                      std::size_t count, LocalZone& zone, Console& console);

}  // namespace zarn::check
