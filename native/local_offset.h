#pragma once

#include <cstdint>

namespace zarn {

// The C library's local zone (TZ, else the system's): how far the local
// clock is ahead of UTC, in minutes, at seconds since 1970-01-01 UTC.
std::int32_t HostUtcOffsetMinutes(std::int64_t utcSeconds);

// Sets TZ for the process and reads the zone anew; restores the one before
// when it goes. For tests, tools and benchmarks that run in a given zone.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool FHadZone = false;
  char FBefore[256] = {};
};

}  // namespace zarn
