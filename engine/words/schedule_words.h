#pragma once

#include <string>

#include "engine/fields/schedule_slots.h"

namespace zarn {

// The schedule in Japanese words, from the slots its five fields set (what
// they read as, not their text), for a schedule due at some minute:
// "毎分", "毎週月曜日～金曜日、9～17時の0分と30分",
// "毎月13日が金曜日に当たる日だけ、12:00". A day of month and a day of week
// both restricted must both match, and the words say so.
std::u16string ScheduleWords(const ScheduleSlots& slots);

}  // namespace zarn
