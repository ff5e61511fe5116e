/*
 * Asks the C library for the local offset from UTC, and switches the process-wide TZ that this
 * offset follows for the life of a scope.
 */
#include "native/local_offset.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zarn {

std::int32_t HostUtcOffsetMinutes(std::int64_t utcSeconds) {
  const std::time_t moment = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (!localtime_r(&moment, &local)) return 0;
  // Floor division: offsets of the old local mean times have seconds.
  const long seconds = local.tm_gmtoff;
  // An offset of -1 second gives -((1 + 59) / 60) = -1; plain division would give 0.
  return static_cast<std::int32_t>(seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60));
}

ScopedTimeZone::ScopedTimeZone(const char* zone) {
  if (const char* before = std::getenv("TZ"); before && std::strlen(before) < sizeof FBefore) {
    FHadZone = true;
    // Copied because the setenv below may invalidate getenv's pointer.
    std::strcpy(FBefore, before);
  }
  setenv("TZ", zone, 1);
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (FHadZone) {
    setenv("TZ", FBefore, 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace zarn
