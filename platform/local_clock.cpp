/*
 * Converts between FILETIME ticks, Unix seconds, SYSTEMTIME and TDateTime, and formats a moment
 * for the user. The offset from UTC is found by taking Unix seconds through ticks to calendar
 * fields, shifting those to local time, and comparing the ticks of both. The zone rules this needs
 * are cached per thread, so no lock is taken.
 */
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

// Milliseconds count too, so a moment 1 ms after midnight still gets its time shown.
bool IsMidnight(const SYSTEMTIME& time) {
  return time.wHour == 0 && time.wMinute == 0 && time.wSecond == 0 && time.wMilliseconds == 0;
}

// Runs a Get*FormatA call twice, first for the size; false when it fails.
template <typename Call>
bool FormatWith(Call call, std::string& text) {
  // With a null buffer and size 0 the call returns the length needed, terminator included: "12:30"
  // gives 6, and the text ends up 5 long.
  const int size = call(nullptr, 0);
  if (size <= 0) return false;
  text.assign(static_cast<size_t>(size), '\0');
  const int written = call(text.data(), size);
  if (written <= 0) return false;
  text.resize(static_cast<size_t>(written - 1));  // the count includes the terminator
  return true;
}

constexpr std::int64_t kTicksPerSecond = kFileTimeTicksPerSecond;
constexpr std::int64_t kUnixEpochSeconds = 11644473600;  // 1970-01-01 after 1601-01-01

// A year's rules cost far more to read than to use, and a search asks for
// many moments of one year: they are kept for a few seconds, which still
// lets a change of the system's zone be seen.
const TIME_ZONE_INFORMATION* ZoneOfYear(USHORT year) {
  constexpr ULONGLONG kKeepMs = 5000;
  static thread_local struct {
    USHORT year = 0;
    ULONGLONG readAt = 0;
    TIME_ZONE_INFORMATION zone{};
  } kept;
  const ULONGLONG now = GetTickCount64();
  if (kept.year != year || now - kept.readAt > kKeepMs) {
    // Year 0 marks the cache as empty, so a failed read leaves nothing a later call could take for
    // valid rules.
    kept.year = 0;
    if (!GetTimeZoneInformationForYear(year, nullptr, &kept.zone)) return nullptr;
    kept.year = year;
    kept.readAt = now;
  }
  // Points into this thread's cache, which the next call on the thread may overwrite.
  return &kept.zone;
}

}  // namespace

std::int64_t TicksOf(const FILETIME& time) {
  // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

FILETIME FileTimeOfTicks(std::int64_t ticks) {
  const auto bits = static_cast<std::uint64_t>(ticks);
  return {static_cast<DWORD>(bits), static_cast<DWORD>(bits >> 32)};
}

std::int64_t FileTimeTicksOf(std::int64_t utcSeconds) { return (utcSeconds + kUnixEpochSeconds) * kTicksPerSecond; }

// Dividing before subtracting rounds down even before 1970: half a second earlier gives -1, not 0.
std::int64_t UtcSecondsOf(const FILETIME& time) { return TicksOf(time) / kTicksPerSecond - kUnixEpochSeconds; }

std::int32_t LocalUtcOffsetMinutes(std::int64_t utcSeconds) {
  // An earlier moment would give a negative tick count, which FILETIME cannot express.
  if (utcSeconds < -kUnixEpochSeconds) return 0;
  const FILETIME utcFile = FileTimeOfTicks(FileTimeTicksOf(utcSeconds));
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  FILETIME localFile{};
  // The year's own rules: the dates of daylight saving change over the years.
  const TIME_ZONE_INFORMATION* zone = nullptr;
  // The order matters: the UTC year must be decoded before its rules are looked up, and each later
  // call uses what the earlier ones filled in.
  if (!FileTimeToSystemTime(&utcFile, &utc) || !(zone = ZoneOfYear(utc.wYear)) ||
      !SystemTimeToTzSpecificLocalTime(zone, &utc, &local) ||
      !SystemTimeToFileTime(&local, &localFile)) {
    return 0;
  }
  // Nine hours ahead is 324000000000 ticks, which divided by 600000000 gives 540 minutes.
  return static_cast<std::int32_t>((TicksOf(localFile) - TicksOf(utcFile)) / (60 * kTicksPerSecond));
}

TProcessHook<TLocalTimeSignature>& LocalTimeHook() {
  static TProcessHook<TLocalTimeSignature> hook;
  return hook;
}

TDateTime LocalNow() {
  // Starts uninitialised, so a hook must set every field read below.
  SYSTEMTIME now;
  if (const auto& hook = LocalTimeHook()) {
    hook(now);
  } else {
    GetLocalTime(&now);
  }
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
