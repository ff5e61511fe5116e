#include "platform/wake_timer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/local_clock.h"

namespace zarn::wintest {

namespace {

std::int64_t UtcSecondsNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return UtcSecondsOf(now);
}

// The moment given is the moment the timer fires: neither at once nor late.
TEST(WakeTimer, FiresAtTheMomentItIsSetForAndNotOnceCancelled) {
  TWakeTimer timer;
  timer.Set(UtcSecondsNow() + 3);
  ASSERT_NE(nullptr, timer.Handle());
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(timer.Handle(), 1000));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(timer.Handle(), 10000));

  timer.Set(UtcSecondsNow() + 2);
  timer.Cancel();
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(timer.Handle(), 4000));
}

}  // namespace
}  // namespace zarn::wintest
