#include "engine/zarn_manage.h"

namespace zarn {

// Placeholder until the schedule file reader lands: reads nothing.
void TZarnManage::ParseFile(const std::string&) { ClearTasks(); }

}  // namespace zarn
