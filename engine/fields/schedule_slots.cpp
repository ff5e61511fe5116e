#include "engine/fields/schedule_slots.h"

namespace zarn {

void ScheduleSlots::SetMask(ScheduleField field, std::uint64_t mask) {
  const FieldInfo& info = InfoOf(field);
  const std::uint64_t inBounds = (~std::uint64_t{0} >> (63 - info.high)) & (~std::uint64_t{0} << info.low);
  mask &= inBounds;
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

bool ScheduleSlots::SetsNothing() const {
  for (const FieldInfo& info : kScheduleFields) {
    if (Mask(info.field) == 0) return true;
  }
  return false;
}

}  // namespace zarn
