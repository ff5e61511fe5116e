#include "platform/local_clock.h"

#include <windows.h>

namespace zarn {
namespace {

SYSTEMTIME ToSystemTime(TDateTime value) {
  const DateTimeParts parts = DecodeDateTime(value);
  SYSTEMTIME time = {};
  time.wYear = static_cast<WORD>(parts.year);
  time.wMonth = static_cast<WORD>(parts.month);
  time.wDayOfWeek = static_cast<WORD>(DayOfWeek(value));
  time.wDay = static_cast<WORD>(parts.day);
  time.wHour = static_cast<WORD>(parts.hour);
  time.wMinute = static_cast<WORD>(parts.minute);
  time.wSecond = static_cast<WORD>(parts.second);
  time.wMilliseconds = static_cast<WORD>(parts.millisecond);
  return time;
}

bool IsMidnight(const SYSTEMTIME& time) {
  return time.wHour == 0 && time.wMinute == 0 && time.wSecond == 0 && time.wMilliseconds == 0;
}

// Runs a Get*FormatA call twice, first for the size; false when it fails.
template <typename Call>
bool FormatWith(Call call, std::string& text) {
  const int size = call(nullptr, 0);
  if (size <= 0) return false;
  text.assign(static_cast<size_t>(size), '\0');
  const int written = call(text.data(), size);
  if (written <= 0) return false;
  text.resize(static_cast<size_t>(written - 1));  // the count includes the terminator
  return true;
}

}  // namespace

TDateTime LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  DateTimeParts parts;
  parts.year = now.wYear;
  parts.month = now.wMonth;
  parts.day = now.wDay;
  parts.hour = now.wHour;
  parts.minute = now.wMinute;
  parts.second = now.wSecond;
  parts.millisecond = now.wMilliseconds;
  return EncodeDateTime(parts);
}

std::string DefaultDateTimeText(TDateTime value) {
  const SYSTEMTIME time = ToSystemTime(value);
  std::string date;
  const bool dated = FormatWith(
      [&](char* buffer, int size) {
        return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, buffer, size);
      },
      date);
  if (!dated) return FormatPortableDateTime(value);
  if (IsMidnight(time)) return date;
  std::string clock;
  const bool timed = FormatWith(
      [&](char* buffer, int size) {
        return GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, size);
      },
      clock);
  if (!timed) return FormatPortableDateTime(value);
  return date + " " + clock;
}

}  // namespace zarn
