#pragma once
// TEMPORARY declaration-only copy from the task-save branch's API, so that
// the dialog compiles; replaced by that branch's file at the merge.

#include <cstddef>
#include <cstdint>

#include "engine/cron_task.h"

namespace zarn {

enum class TaskEditKind : std::uint8_t { ekAdd, ekChange, ekDelete };
struct TTaskEdit {
  TaskEditKind kind = TaskEditKind::ekChange;
  std::size_t taskIndex = 0;
  TTaskTexts texts;
};

}  // namespace zarn
