#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/fields/schedule_slots.h"

namespace zarn {

// What Zarn keeps of a schedule file between its runs: the last minute it
// checked (a wall minute, on the local clock), as the bytes of its record.
std::string CheckedMinuteRecord(std::int64_t wallMinute);
// The minute a record holds; none for a record of another form, which
// counts as no record.
std::optional<std::int64_t> ReadCheckedMinuteRecord(std::string_view record);

// The last wall minute from first to last at which a task with these slots
// is due by ScheduleSlots::Matches, if any. The walk goes back day by day,
// so a gap of months costs a few thousand steps.
std::optional<std::int64_t> LastDueMinute(const ScheduleSlots& slots, std::int64_t first,
                                          std::int64_t last);

}  // namespace zarn
