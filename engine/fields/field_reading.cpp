/*
 * Reads the five schedule texts into slots: ReadScheduleFields walks the field table over a copy
 * of the texts, ReadSlots trims each one in place and stores its flags, and the clock flag comes
 * last because it needs the trimmed texts.
 */
#include "engine/fields/field_reading.h"

#include <array>

#include "engine/fields/field_parser.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

// Reads one field into the slots' bits.
void ReadSlots(std::string& text, ScheduleField field, ScheduleSlots& slots) {
  // Sized for minutes, the longest field; SlotCount cuts it to the field at hand.
  std::array<std::uint8_t, 60> read{};
  text = ReadField(text, field, std::span(read).first(InfoOf(field).SlotCount()));
  slots.SetSlots(field, std::span(read).first(InfoOf(field).SlotCount()));
}

}  // namespace

std::string ReadField(std::string_view text, ScheduleField field, std::span<std::uint8_t> slots) {
  std::string kept = Trim(text);
  const FieldInfo& info = InfoOf(field);
  ParseField(kept, slots, info.low, info.high);
  return kept;
}

bool FollowsTheClock(std::string_view minute, std::string_view hour) {
  return minute.starts_with('*') || hour.starts_with('*');
}

ScheduleFields ReadScheduleFields(const TTaskTexts& texts) {
  ScheduleFields reading{texts, {}};
  TTaskTexts& kept = reading.texts;
  ScheduleSlots& slots = reading.slots;
  // A field's place in the slots comes from its table entry.
  for (const FieldInfo& info : kScheduleFields) {
    ReadSlots(kept.Field(info.field), info.field, slots);
  }
  slots.followsTheClock = FollowsTheClock(kept.minute, kept.hour);
  return reading;
}

}  // namespace zarn
