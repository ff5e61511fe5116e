#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/fields/field_diagnosis.h"
#include "engine/fields/schedule_slots.h"
#include "engine/task_values.h"

namespace zarn {

// How a task reads its five schedule fields. The task's setters and every
// reader of texts without a task (the task dialog's preview) go through
// here, so the two cannot disagree.

// One field as a task reads it: returns the text it keeps (trimmed) and sets
// `slots` (slots[0] for the field's lowest value) by ParseField.
std::string ReadField(std::string_view text, ScheduleField field, std::span<std::uint8_t> slots);

// Whether a task with these kept minute and hour texts runs again in minutes
// the clock repeats.
bool FollowsTheClock(std::string_view minute, std::string_view hour);

// The five fields of `texts` as a task's setters read them.
struct ScheduleFields {
  TTaskTexts texts;  // the five fields as kept (trimmed), the other four as given
  ScheduleSlots slots;
};
ScheduleFields ReadScheduleFields(const TTaskTexts& texts);

}  // namespace zarn
