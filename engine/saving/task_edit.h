#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scheduler/cron_task.h"

namespace zarn {

enum class TaskEditKind : std::uint8_t { ekAdd, ekChange, ekDelete };

// One task added, changed or deleted in the task dialog, for
// TZarnManage::SaveTaskEdit.
struct TTaskEdit {
  TaskEditKind kind = TaskEditKind::ekChange;
  std::size_t taskIndex = 0;  // index in TZarnManage::Tasks() for change and delete
  TTaskTexts texts;           // the values as typed, in the ANSI code page (add and change)
};

}  // namespace zarn
