/*
 * Keeps the last checked minute as a one-line record, and finds the latest minute of a range at
 * which a task was due. The record is read left to right through one cursor, `at`, which each
 * helper moves past what it accepted. LastDueMinute is a separate search over wall minutes: it
 * walks back through days, then hours, and picks the minute with a bit mask, so its first hit is
 * the latest.
 */
#include "engine/scheduler/catch_up.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "engine/date_time.h"
#include "engine/format.h"

namespace zarn {
namespace {

constexpr std::string_view kRecordKey = "LastChecked=";

// Reads exactly `digits` decimal digits at `at`, moving past them.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  const char* begin = text.data() + at;
  // from_chars alone would accept a minus sign or stop early at a non-digit; this check makes sure
  // that the full width is digits.
  if (!std::all_of(begin, begin + digits, [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::from_chars(begin, begin + digits, value);
  at += digits;
  return value;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

bool DayMatches(const ScheduleSlots& slots, const CalendarMinute& day) {
  return slots.Has(ScheduleField::sfMonth, day.month) &&
         slots.Has(ScheduleField::sfDayOfMonth, day.day) &&
         slots.Has(ScheduleField::sfDayOfWeek, WeekdayOf(day.year, day.month, day.day));
}

}  // namespace

std::string CheckedMinuteRecord(std::int64_t wallMinute) {
  const CalendarMinute t = CalendarOfWallMinute(wallMinute);
  return std::string(kRecordKey) +
         Format("%04d-%02d-%02d %02d:%02d\r\n", t.year, t.month, t.day, t.hour, t.minute);
}

std::optional<std::int64_t> ReadCheckedMinuteRecord(std::string_view record) {
  if (!record.starts_with(kRecordKey)) return std::nullopt;
  std::size_t at = kRecordKey.size();
  const auto year = Digits(record, at, 4);
  if (!year || !Expect(record, at, '-')) return std::nullopt;
  const auto month = Digits(record, at, 2);
  if (!month || !Expect(record, at, '-')) return std::nullopt;
  const auto day = Digits(record, at, 2);
  if (!day || !Expect(record, at, ' ')) return std::nullopt;
  const auto hour = Digits(record, at, 2);
  if (!hour || !Expect(record, at, ':')) return std::nullopt;
  const auto minute = Digits(record, at, 2);
  if (!minute) return std::nullopt;
  const std::string_view rest = record.substr(at);
  if (rest != "\r\n" && rest != "\n" && !rest.empty()) return std::nullopt;
  // The month is known to be 1 to 12 before DaysInMonth gets it. Digits takes no sign, so hour and
  // minute need only an upper bound.
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) ||
      *hour > 23 || *minute > 59) {
    return std::nullopt;
  }
  return WallMinuteOf(*year, *month, *day, *hour, *minute);
}

std::optional<std::int64_t> LastDueMinute(const ScheduleSlots& slots, std::int64_t first,
                                          std::int64_t last) {
  if (last < first || slots.SetsNothing()) return std::nullopt;
  for (std::int64_t day = FloorDiv(last, kMinutesPerDay); day >= FloorDiv(first, kMinutesPerDay);
       --day) {
    const std::int64_t dayStart = day * kMinutesPerDay;
    if (!DayMatches(slots, CalendarOfWallMinute(dayStart))) continue;
    const std::int64_t low = std::max(first, dayStart);
    const std::int64_t high = std::min(last, dayStart + kMinutesPerDay - 1);
    for (int hour = static_cast<int>((high - dayStart) / 60); hour >= 0; --hour) {
      const std::int64_t hourStart = dayStart + hour * 60;
      if (hourStart + 59 < low) break;
      if (!slots.Has(ScheduleField::sfHour, hour)) continue;
      // The minutes of this hour up to `high`, the latest set one first.
      const int top = static_cast<int>(std::min<std::int64_t>(59, high - hourStart));
      // Shifting 2 rather than 1 keeps bit `top` itself: a top of 20 keeps bits 0 to 20. With
      // minutes 0, 15 and 30 set, 0 and 15 remain, and 48 leading zeros give 63 - 48 = 15.
      const std::uint64_t set = slots.minutes & ((2ull << top) - 1);
      if (set == 0) continue;
      const std::int64_t due = hourStart + (63 - std::countl_zero(set));
      // Earlier hours and days could only give earlier minutes, so a hit before `low` ends the
      // whole search.
      return due >= low ? std::optional(due) : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace zarn
