/*
 * Builds the per-field bit masks of a schedule and searches a list of schedules for one that is
 * due. Slot arrays become a mask first, and every mask is clipped to its field's bounds before it
 * is stored.
 */
#include "engine/fields/schedule_slots.h"

#include <algorithm>

namespace zarn {

void ScheduleSlots::SetMask(ScheduleField field, std::uint64_t mask) {
  // Clipping comes before the casts: bit 0 of the days would survive the cast, yet is no day.
  mask &= InfoOf(field).BoundMask();
  switch (field) {
    case ScheduleField::sfMinute:
      minutes = mask;
      break;
    case ScheduleField::sfHour:
      hours = static_cast<std::uint32_t>(mask);
      break;
    case ScheduleField::sfDayOfMonth:
      days = static_cast<std::uint32_t>(mask);
      break;
    case ScheduleField::sfMonth:
      months = static_cast<std::uint16_t>(mask);
      break;
    case ScheduleField::sfDayOfWeek:
      weekdays = static_cast<std::uint8_t>(mask);
      break;
  }
}

void ScheduleSlots::SetSlots(ScheduleField field, std::span<const std::uint8_t> slots) {
  const FieldInfo& info = InfoOf(field);
  std::uint64_t mask = 0;
  // A short array leaves the remaining values unset; extra entries are ignored.
  for (std::size_t i = 0; i < std::min(slots.size(), info.SlotCount()); ++i) {
    // The 64-bit one is needed for minutes above 31. For months, whose lowest value is 1, slots[4]
    // sets bit 5.
    if (slots[i] != 0) mask |= std::uint64_t{1} << (info.low + static_cast<int>(i));
  }
  SetMask(field, mask);
}

bool ScheduleSlots::SetsNothing() const {
  for (const FieldInfo& info : kScheduleFields) {
    // One empty field is enough, as Matches needs all five.
    if (Mask(info.field) == 0) return true;
  }
  return false;
}

std::size_t FirstMatching(std::span<const ScheduleSlots> slots, std::size_t from,
                          std::span<const FieldValues> minutes) {
  if (minutes.size() == 1) {
    const FieldValues& values = minutes.front();
    while (from < slots.size() && !slots[from].Matches(values)) ++from;
    return from;
  }
  // The lowest index wins, whichever minute matches it; with no minutes, the walk runs to the end.
  for (; from < slots.size(); ++from) {
    for (const FieldValues& values : minutes) {
      if (slots[from].Matches(values)) return from;
    }
  }
  return from;
}

}  // namespace zarn
