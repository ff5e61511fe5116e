/*
 * Turns the five schedule texts into bit masks. ReadScheduleFields works on a copy of the texts;
 * ReadMask swaps each copied text for its trimmed form and folds the parser's flags into one
 * integer. The clock flag is taken last because it looks at the trimmed texts.
 */
#include "engine/field_reading.h"

#include <array>

#include "engine/field_parser.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

// Reads one field and gives its slots as bits, bit v for value v.
std::uint64_t ReadMask(std::string& text, ScheduleField field) {
  // 60 flags hold the largest field, minutes 0 to 59; the other fields use the front part.
  std::array<std::uint8_t, 60> slots{};
  const FieldBounds bounds = BoundsOf(field);
  text = ReadField(text, field,
                   std::span(slots).first(static_cast<std::size_t>(bounds.high - bounds.low + 1)));
  std::uint64_t mask = 0;
  for (std::int32_t value = bounds.low; value <= bounds.high; ++value) {
    // The bit is the value itself, not the slot index: day 1 lies in slots[0] but sets bit 1, so
    // bit 0 of days and months stays clear.
    if (slots[value - bounds.low] != 0) mask |= std::uint64_t{1} << value;
  }
  return mask;
}

}  // namespace

FieldBounds BoundsOf(ScheduleField field) {
  switch (field) {
    case ScheduleField::sfMinute:
      return {0, 59};
    case ScheduleField::sfHour:
      return {0, 23};
    case ScheduleField::sfDayOfMonth:
      return {1, 31};
    case ScheduleField::sfMonth:
      return {1, 12};
    case ScheduleField::sfDayOfWeek:
      return {0, 6};
  }
  return {};
}

std::string ReadField(std::string_view text, ScheduleField field, std::span<std::uint8_t> slots) {
  std::string kept = Trim(text);
  const FieldBounds bounds = BoundsOf(field);
  ParseField(kept, slots, bounds.low, bounds.high);
  return kept;
}

bool FollowsTheClock(std::string_view minute, std::string_view hour) {
  return minute.starts_with('*') || hour.starts_with('*');
}

ScheduleFields ReadScheduleFields(const TTaskTexts& texts) {
  ScheduleFields reading{texts, {}};
  TTaskTexts& kept = reading.texts;
  ScheduleSlots& slots = reading.slots;
  slots.minutes = ReadMask(kept.minute, ScheduleField::sfMinute);
  // The casts lose nothing, as the highest bits are 23, 31, 12 and 6.
  slots.hours = static_cast<std::uint32_t>(ReadMask(kept.hour, ScheduleField::sfHour));
  slots.days = static_cast<std::uint32_t>(ReadMask(kept.dayOfMonth, ScheduleField::sfDayOfMonth));
  slots.months = static_cast<std::uint16_t>(ReadMask(kept.month, ScheduleField::sfMonth));
  slots.weekdays = static_cast<std::uint8_t>(ReadMask(kept.dayOfWeek, ScheduleField::sfDayOfWeek));
  slots.followsTheClock = FollowsTheClock(kept.minute, kept.hour);
  return reading;
}

}  // namespace zarn
