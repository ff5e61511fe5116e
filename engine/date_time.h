#pragma once

#include <cstdint>
#include <string>

namespace zarn {

// Days since 30 December 1899, the time of day as the fraction; 0 means none.
using TDateTime = double;

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;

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

// "yyyy-mm-dd" of the date part.
std::string FormatIsoDate(TDateTime value);
// The form used where no regional settings exist: "yyyy/mm/dd h:nn:ss",
// the time left out at exactly midnight.
std::string FormatPortableDateTime(TDateTime value);

}  // namespace zarn
