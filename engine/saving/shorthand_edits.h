#pragma once

#include <vector>

#include "engine/saving/task_edit.h"
#include "engine/scheduler/zarn_manage.h"

namespace zarn {

// A change of every task with a field of cron's shorthand that has a
// rewrite, each rewrite written and nothing else, in list order: what
// `zarncheck --fix` saves with TZarnManage::SaveTaskEdits.
std::vector<TTaskEdit> ShorthandEdits(const TZarnManage::TaskList& tasks);

}  // namespace zarn
