#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/date_time.h"

namespace zarn {

// A task's five schedule fields, in the order the schedule file and every
// message give them.
enum class ScheduleField : std::uint8_t { sfMinute, sfHour, sfDayOfMonth, sfMonth, sfDayOfWeek };

// What the engine knows of one field. Every reader of a field (the setters,
// the slot look-up, the diagnosis, the next-run search, the trace and the
// dumps) takes its bounds and names from here, so none can disagree.
struct FieldInfo {
  ScheduleField field;
  const char* name;       // in messages: "day of month"
  const char* traceName;  // in the debug trace line: "DayOfMonth"
  const char* slotsName;  // the slot array in the slot dump: "arDayOfMonth"
  const char16_t* japaneseName;  // in the task dialog: "日"; also a number's unit
  int low;
  int high;

  // The slot array's length: slot 0 is the value `low`.
  constexpr std::size_t SlotCount() const { return static_cast<std::size_t>(high - low + 1); }
  // Every value of the field as bits, bit v for value v.
  constexpr std::uint64_t BoundMask() const {
    return (~std::uint64_t{0} >> (63 - high)) & (~std::uint64_t{0} << low);
  }
};

inline constexpr std::array<FieldInfo, 5> kScheduleFields = {{
    {ScheduleField::sfMinute, "minute", "Minute", "arMinute", u"分", 0, 59},
    {ScheduleField::sfHour, "hour", "Hour", "arHour", u"時", 0, 23},
    {ScheduleField::sfDayOfMonth, "day of month", "DayOfMonth", "arDayOfMonth", u"日", 1, 31},
    {ScheduleField::sfMonth, "month", "Month", "arMonth", u"月", 1, 12},
    {ScheduleField::sfDayOfWeek, "day of week", "DayOfWeek", "arDayOfWeek", u"曜日", 0, 6},  // 0 = Sunday
}};

constexpr const FieldInfo& InfoOf(ScheduleField field) {
  return kScheduleFields[static_cast<std::size_t>(field)];
}

// The five field values of one minute of the local clock, by field.
struct FieldValues {
  std::array<int, 5> values{};

  int operator[](ScheduleField field) const { return values[static_cast<std::size_t>(field)]; }
};

FieldValues FieldValuesAt(TDateTime moment);
FieldValues FieldValuesAt(const CalendarMinute& minute);

}  // namespace zarn
