#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/schedule_field.h"

namespace zarn {

// The slots a task's five fields set, one bit per value (bit v for value v):
// the form that the scheduler's match and the next-run search both read.
struct ScheduleSlots {
  std::uint64_t minutes = 0;
  std::uint32_t hours = 0;
  std::uint32_t days = 0;     // bits 1..31
  std::uint16_t months = 0;   // bits 1..12
  std::uint8_t weekdays = 0;  // bit 0 = Sunday
  // Whether the task runs again in minutes the clock repeats.
  bool followsTheClock = false;

  std::uint64_t Mask(ScheduleField field) const;
  // Keeps the bits of the field's bounds.
  void SetMask(ScheduleField field, std::uint64_t mask);
  // The same from a slot array, slots[0] for the field's lowest value.
  void SetSlots(ScheduleField field, std::span<const std::uint8_t> slots);
  bool Has(ScheduleField field, int value) const {
    return value >= 0 && value < 64 && ((Mask(field) >> value) & 1) != 0;
  }
  // The scheduler's rule: a minute is due when each of its five values is
  // set, asked in field order.
  bool Matches(const FieldValues& values) const;
  // Whether some field sets no value, so that no minute is ever due.
  bool SetsNothing() const;
};

// The first of `slots` from `from` on that matches one of the minutes,
// else slots.size(): what a check walks to find its due tasks.
std::size_t FirstMatching(std::span<const ScheduleSlots> slots, std::size_t from,
                          std::span<const FieldValues> minutes);

inline std::uint64_t ScheduleSlots::Mask(ScheduleField field) const {
  switch (field) {
    case ScheduleField::sfMinute:
      return minutes;
    case ScheduleField::sfHour:
      return hours;
    case ScheduleField::sfDayOfMonth:
      return days;
    case ScheduleField::sfMonth:
      return months;
    case ScheduleField::sfDayOfWeek:
      return weekdays;
  }
  return 0;
}

inline bool ScheduleSlots::Matches(const FieldValues& values) const {
  for (const FieldInfo& info : kScheduleFields) {
    if (!Has(info.field, values[info.field])) return false;
  }
  return true;
}

}  // namespace zarn
