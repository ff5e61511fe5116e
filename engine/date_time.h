#pragma once

#include <cstdint>
#include <string>

namespace zarn {

// Days since 30 December 1899, the time of day as the fraction; 0 means none.
using TDateTime = double;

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
// "yyyy-mm-dd" of the date part.
std::string FormatIsoDate(TDateTime value);
// The form used where no regional settings exist: "yyyy/mm/dd h:nn:ss",
// the time left out at exactly midnight.
std::string FormatPortableDateTime(TDateTime value);

constexpr double kMillisecondsPerDay = 86400000.0;

}  // namespace zarn
