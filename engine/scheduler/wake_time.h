#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/date_time.h"

namespace zarn {

class LocalZone;
class TCronTask;

// The first minute from `from` on in which one of the tasks that wake the PC
// runs, on the local clock (the next-run search's own rules across clock
// changes); none when no such task ever runs.
std::optional<CalendarMinute> NextWakeMinute(const std::vector<const TCronTask*>& tasks,
                                             const CalendarMinute& from, LocalZone& zone);

}  // namespace zarn
