#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace zarn {

// Days since 30 December 1899, the time of day as the fraction; 0 means none.
using TDateTime = double;

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;
constexpr std::int64_t kMinutesPerDay = 24 * 60;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// 1 January 1970, where the system's seconds count from, as a day number
// and as a minute.
constexpr std::int64_t kUnixEpochDay = 25569;
constexpr std::int64_t kUnixEpochMinute = kUnixEpochDay * kMinutesPerDay;

// Division that rounds towards minus infinity, so that moments before the
// epoch fall into the right minute or day. `b` must be positive.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A date-time as whole milliseconds since its epoch, and back.
std::int64_t ToMilliseconds(TDateTime value);
constexpr TDateTime FromMilliseconds(std::int64_t ms) {
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

struct DateTimeParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

TDateTime EncodeDateTime(const DateTimeParts& parts);
DateTimeParts DecodeDateTime(TDateTime value);
// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(TDateTime value);

// The proleptic Gregorian calendar.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 0 = Sunday ... 6 = Saturday.
int WeekdayOf(int year, int month, int day);
// Whole days since the date-time epoch, negative before it.
std::int64_t DayNumberOf(int year, int month, int day);

// One minute of the local calendar, as a task's fields see it: month 1 to
// 12, day 1 to 31, hour 0 to 23, minute 0 to 59.
struct CalendarMinute {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;

  auto operator<=>(const CalendarMinute&) const = default;
};

// Wall minutes: whole minutes since the date-time epoch on the local clock,
// the scheduler's count of minutes checked and the zone's of its changes.
std::int64_t WallMinuteOf(int year, int month, int day, int hour, int minute);
std::int64_t WallMinuteOf(const CalendarMinute& minute);
// The wall minute a moment, in milliseconds since the epoch, falls in.
std::int64_t WallMinuteOfMs(std::int64_t wallMs);
CalendarMinute CalendarOfWallMinute(std::int64_t wall);
int YearOfWallMinute(std::int64_t wall);
// The wall minute a moment, in seconds since 1970-01-01 UTC, falls in on a
// clock that is offsetMinutes ahead of UTC; and that minute's first second
// (the offset taken away).
constexpr std::int64_t WallMinuteOfUtc(std::int64_t utcSeconds, std::int32_t offsetMinutes) {
  return FloorDiv(utcSeconds, 60) + offsetMinutes + kUnixEpochMinute;
}
constexpr std::int64_t UtcSecondsOfWall(std::int64_t wall, std::int32_t offsetMinutes) {
  return (wall - kUnixEpochMinute - offsetMinutes) * 60;
}

// The minute at or after a moment: the moment's own minute only at second 0.
CalendarMinute MinuteAtOrAfter(TDateTime moment);
// The date-time at the start of the minute.
TDateTime DateTimeOf(const CalendarMinute& minute);

// "yyyy-mm-dd" of the date part.
std::string FormatIsoDate(TDateTime value);
// The form used where no regional settings exist: "yyyy/mm/dd h:nn:ss",
// the time left out at exactly midnight.
std::string FormatPortableDateTime(TDateTime value);

}  // namespace zarn
