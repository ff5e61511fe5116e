#pragma once
// TEMPORARY declaration-only copy from the schedule-words branch's API, so
// that the dialog compiles; replaced by that branch's file at the merge.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/cron_task.h"
#include "engine/local_zone.h"

namespace zarn {

struct TSchedulePreview {
  std::u16string words;
  std::vector<CalendarMinute> nextRuns;
  std::u16string neverReason;
  std::vector<std::u16string> warnings;
};
TSchedulePreview PreviewSchedule(const TTaskTexts& texts, const CalendarMinute& from, LocalZone& zone,
                                 std::size_t count = 5);

}  // namespace zarn
