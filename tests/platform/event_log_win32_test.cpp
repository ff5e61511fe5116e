#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/event_log_api.h"
#include "platform/qvoEventLog.h"

namespace zarn {
namespace {

// Under Wine the system calls are real, though the log keeps no records.
TEST(EventLogOnThisSystem, IsOfTheNTFamily) { EXPECT_TRUE(IsWindowsNT()); }

// Leaves no test source behind in the registry.
class EventSourceKey : public ::testing::Test {
 protected:
  static constexpr char kPath[] =
      "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\ZarnTestSource";

  void SetUp() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPath); }
  void TearDown() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPath); }

  static bool Exists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
};

TEST_F(EventSourceKey, IsCreatedByAWrite) {
  ASSERT_FALSE(Exists());
  TqvoEventLog log;
  log.SetApplicationName("ZarnTestSource");
  log.WriteEvent("registry check");

  EXPECT_TRUE(Exists());
}

TEST_F(EventSourceKey, IsLeftAloneWithoutRegisterApplication) {
  TqvoEventLog log;
  log.SetApplicationName("ZarnTestSource");
  log.SetRegisterApplication(false);
  log.WriteEvent("registry check");

  EXPECT_FALSE(Exists());
}

// The writer grows its buffer on the answer the system gives to a short one.
TEST(SystemUserName, TooSmallBufferReportsTheSizeNeeded) {
  char small[1] = {};
  DWORD size = sizeof small;
  ASSERT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER),
            Win32EventLogApi().UserName(small, &size));

  std::string name(size, '\0');
  DWORD room = size;
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), Win32EventLogApi().UserName(name.data(), &room));
  EXPECT_EQ(size, room);
  EXPECT_EQ(size - 1, std::string(name.c_str()).size());
}

}  // namespace
}  // namespace zarn
