#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "base/process_hook.h"
#include "engine/date_time.h"

namespace zarn {

// The local time now, to the millisecond.
TDateTime LocalNow();
// FILETIME counts 100-nanosecond ticks from 1601-01-01 UTC.
constexpr std::int64_t kFileTimeTicksPerSecond = 10000000;
std::int64_t TicksOf(const FILETIME& time);
FILETIME FileTimeOfTicks(std::int64_t ticks);
// A moment in seconds since 1970-01-01 UTC as FILETIME counts it, and back.
std::int64_t FileTimeTicksOf(std::int64_t utcSeconds);
std::int64_t UtcSecondsOf(const FILETIME& time);

// The seam in front of the system's local time (GetLocalTime): tests set the
// clock's seconds rather than wait for them.
using TLocalTimeSignature = void(SYSTEMTIME& now);
TProcessHook<TLocalTimeSignature>& LocalTimeHook();

// How far the local clock is ahead of UTC, in minutes, at seconds since
// 1970-01-01 UTC, by the rules the system's time zone has for that year; 0
// for a moment the system cannot convert.
std::int32_t LocalUtcOffsetMinutes(std::int64_t utcSeconds);

// The user's short date, a space and the user's long time; the time is left
// out at exactly midnight. Dates the system cannot format (before 1601) get
// the portable form.
std::string DefaultDateTimeText(TDateTime value);

}  // namespace zarn
