/*
 * Breaks a moment or calendar minute into the five schedule field values, in ScheduleField order,
 * deriving the weekday from the date.
 */
#include "engine/schedule_field.h"

namespace zarn {

FieldValues FieldValuesAt(TDateTime moment) {
  const DateTimeParts parts = DecodeDateTime(moment);
  return {{parts.minute, parts.hour, parts.day, parts.month, DayOfWeek(moment)}};
}

FieldValues FieldValuesAt(const CalendarMinute& t) {
  return {{t.minute, t.hour, t.day, t.month, WeekdayOf(t.year, t.month, t.day)}};
}

}  // namespace zarn
