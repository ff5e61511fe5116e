#include "engine/date_time.h"

#include <cmath>
#include <cstdio>

namespace zarn {
namespace {

// 1 January 1970 as a day number of this form.
constexpr std::int64_t kUnixEpochDay = 25569;
// Years 1 to 9999, the range the date-time form covers.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.99999;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// 0 to 6 for a count of days since some Sunday, negative counts included.
int WeekdayAfterSunday(std::int64_t days) { return static_cast<int>(days - 7 * FloorDiv(days, 7)); }

}  // namespace

// Kept inside years 1 to 9999, so that no input can overflow the arithmetic.
std::int64_t ToMilliseconds(TDateTime value) {
  if (!std::isfinite(value)) value = 0;
  if (value < kFirstDay) value = kFirstDay;
  if (value > kLastDay) value = kLastDay;
  return std::llround(value * static_cast<double>(kMsPerDay));
}

TDateTime EncodeDateTime(const DateTimeParts& p) {
  const std::int64_t day =
      DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) +
      kUnixEpochDay;
  const double time =
      ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
  return static_cast<double>(day) + time / static_cast<double>(kMsPerDay);
}

DateTimeParts DecodeDateTime(TDateTime value) {
  const std::int64_t total = ToMilliseconds(value);
  const std::int64_t day = FloorDiv(total, kMsPerDay);
  std::int64_t ms = total - day * kMsPerDay;
  DateTimeParts parts;
  CivilFromDays(day - kUnixEpochDay, parts.year, parts.month, parts.day);
  parts.millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  parts.second = static_cast<int>(ms % 60);
  ms /= 60;
  parts.minute = static_cast<int>(ms % 60);
  parts.hour = static_cast<int>(ms / 60);
  return parts;
}

int DayOfWeek(TDateTime value) {
  // Day 0, 30 December 1899, was a Saturday.
  return WeekdayAfterSunday(FloorDiv(ToMilliseconds(value), kMsPerDay) + 6);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[(month - 1) % 12];
}

int WeekdayOf(int year, int month, int day) {
  // 1 January 1970 was a Thursday.
  return WeekdayAfterSunday(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + 4);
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
