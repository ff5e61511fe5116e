#include "engine/date_time.h"

#include <cmath>
#include <cstdio>

namespace zarn {
namespace {

// Years 1 to 9999, the range the date-time form covers.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.99999;

struct CivilDate {
  int year;
  int month;
  int day;
};

// Days since 1 March of year 0 (H. Hinnant's method): counting from March
// puts the leap day at the end of the year.
constexpr std::int64_t DaysSinceMarchOfYear0(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra;
}

constexpr std::int64_t kEpochSinceMarchOfYear0 = DaysSinceMarchOfYear0(1899, 12, 30);

CivilDate DateOfDayNumber(std::int64_t dayNumber) {
  const std::int64_t days = dayNumber + kEpochSinceMarchOfYear0;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// Day 0, 30 December 1899, was a Saturday.
int WeekdayOfDayNumber(std::int64_t dayNumber) {
  return static_cast<int>(dayNumber + 6 - 7 * FloorDiv(dayNumber + 6, 7));
}

}  // namespace

// Kept inside years 1 to 9999, so that no input can overflow the arithmetic.
std::int64_t ToMilliseconds(TDateTime value) {
  if (!std::isfinite(value)) value = 0;
  if (value < kFirstDay) value = kFirstDay;
  if (value > kLastDay) value = kLastDay;
  return std::llround(value * static_cast<double>(kMsPerDay));
}

std::int64_t DayNumberOf(int year, int month, int day) {
  return DaysSinceMarchOfYear0(year, month, day) - kEpochSinceMarchOfYear0;
}

TDateTime EncodeDateTime(const DateTimeParts& p) {
  const double time =
      ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
  return static_cast<double>(DayNumberOf(p.year, p.month, p.day)) +
         time / static_cast<double>(kMsPerDay);
}

DateTimeParts DecodeDateTime(TDateTime value) {
  const std::int64_t total = ToMilliseconds(value);
  const std::int64_t day = FloorDiv(total, kMsPerDay);
  std::int64_t ms = total - day * kMsPerDay;
  const CivilDate date = DateOfDayNumber(day);
  DateTimeParts parts;
  parts.year = date.year;
  parts.month = date.month;
  parts.day = date.day;
  parts.millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  parts.second = static_cast<int>(ms % 60);
  ms /= 60;
  parts.minute = static_cast<int>(ms % 60);
  parts.hour = static_cast<int>(ms / 60);
  return parts;
}

int DayOfWeek(TDateTime value) {
  return WeekdayOfDayNumber(FloorDiv(ToMilliseconds(value), kMsPerDay));
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[(month - 1) % 12];
}

int WeekdayOf(int year, int month, int day) {
  return WeekdayOfDayNumber(DayNumberOf(year, month, day));
}

std::int64_t WallMinuteOf(int year, int month, int day, int hour, int minute) {
  return DayNumberOf(year, month, day) * kMinutesPerDay + hour * 60 + minute;
}

std::int64_t WallMinuteOf(const CalendarMinute& t) {
  return WallMinuteOf(t.year, t.month, t.day, t.hour, t.minute);
}

std::int64_t WallMinuteOfMs(std::int64_t wallMs) { return FloorDiv(wallMs, kMsPerMinute); }

CalendarMinute CalendarOfWallMinute(std::int64_t wall) {
  const std::int64_t dayNumber = FloorDiv(wall, kMinutesPerDay);
  const std::int64_t minuteOfDay = wall - dayNumber * kMinutesPerDay;
  const CivilDate date = DateOfDayNumber(dayNumber);
  return {date.year, date.month, date.day, static_cast<int>(minuteOfDay / 60),
          static_cast<int>(minuteOfDay % 60)};
}

int YearOfWallMinute(std::int64_t wall) { return CalendarOfWallMinute(wall).year; }

CalendarMinute MinuteAtOrAfter(TDateTime moment) {
  DateTimeParts parts = DecodeDateTime(moment);
  if (parts.second != 0 || parts.millisecond != 0) {
    parts.second = 0;
    parts.millisecond = 0;
    parts.minute += 1;
    parts = DecodeDateTime(EncodeDateTime(parts));
  }
  return {parts.year, parts.month, parts.day, parts.hour, parts.minute};
}

TDateTime DateTimeOf(const CalendarMinute& minute) {
  return EncodeDateTime({minute.year, minute.month, minute.day, minute.hour, minute.minute, 0, 0});
}

std::string FormatIsoDate(TDateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
  return text;
}

std::string FormatPortableDateTime(TDateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  char text[48];
  if (p.hour == 0 && p.minute == 0 && p.second == 0 && p.millisecond == 0) {
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", p.year, p.month, p.day);
  } else {
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
  }
  return text;
}

}  // namespace zarn
