#include "engine/fields/field_reading.h"

#include <array>

#include "engine/fields/field_parser.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

// Reads one field and gives its slots as bits, bit v for value v.
std::uint64_t ReadMask(std::string& text, ScheduleField field) {
  std::array<std::uint8_t, 60> slots{};
  const FieldInfo& info = InfoOf(field);
  text = ReadField(text, field, std::span(slots).first(static_cast<std::size_t>(info.high - info.low + 1)));
  std::uint64_t mask = 0;
  for (std::int32_t value = info.low; value <= info.high; ++value) {
    if (slots[value - info.low] != 0) mask |= std::uint64_t{1} << value;
  }
  return mask;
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
  for (const FieldInfo& info : kScheduleFields) {
    slots.SetMask(info.field, ReadMask(kept.Field(info.field), info.field));
  }
  slots.followsTheClock = FollowsTheClock(kept.minute, kept.hour);
  return reading;
}

}  // namespace zarn
