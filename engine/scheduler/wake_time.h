#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/date_time.h"

namespace zarn {

class ISystem;
class LocalZone;
class TCronTask;

// The moment of a minute of the local clock, in seconds since 1970-01-01
// 00:00 UTC, not before notBefore: of the two passes of a minute a set-back
// shows twice, the first one still ahead.
std::int64_t UtcSecondsOfWallMinute(ISystem& system, std::int64_t wall, std::int64_t notBefore);

// The first minute from `from` on in which one of the tasks that wake the PC
// runs, on the local clock (the next-run search's own rules across clock
// changes); none when no such task ever runs.
std::optional<CalendarMinute> NextWakeMinute(const std::vector<const TCronTask*>& tasks,
                                             const CalendarMinute& from, LocalZone& zone);

}  // namespace zarn
