/*
 * Pins down what the event-log writer asks of the system and what ends up in the record. Most
 * tests share a fixture that joins the writer to a fake system: a test changes the fake's answers
 * or the writer's settings, writes one event, and then compares the list of calls or the stored
 * record. The parameterised suites build on the same fixture for user names, record types and
 * platforms. Event ids are checked on a writer of their own that writes nothing.
 */
#include "platform/qvoEventLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/fake_event_log_api.h"

namespace zarn {
namespace {

using testing::FakeEventLogApi;
using Calls = std::vector<std::string>;

// The writer on a fake system that answers like an NT system where all works.
class EventLogWriter : public ::testing::Test {
 protected:
  // The one record written; fails the test when there is not exactly one.
  std::string OnlyRecordText() {
    // An EXPECT because an ASSERT cannot be used in a function that returns a value. The test
    // therefore runs on, and the next line must not call front() on an empty vector.
    EXPECT_EQ(1u, api.records.size());
    return api.records.empty() ? std::string() : api.records.front().text;
  }

  // Declared before log, which is constructed with it and must not outlive it.
  FakeEventLogApi api;
  TqvoEventLog log{api};
};

TEST_F(EventLogWriter, StartsWithItsDocumentedDefaults) {
  EXPECT_EQ("!MyApp", log.ApplicationName());
  EXPECT_TRUE(log.RegisterApplication());
  EXPECT_TRUE(log.IncludeUserName());
  EXPECT_EQ(etInformation, log.EventType());
  EXPECT_EQ(0u, log.EventID());
  EXPECT_EQ(0u, log.EventCategory());
}

TEST_F(EventLogWriter, WriteRegistersOpensReportsAndClosesInThatOrder) {
  log.SetEventID(4541350);
  log.SetEventCategory(7);
  log.WriteEvent("check start");

  // The key is closed before the log is opened, and the user's name is asked for only once the log
  // is open.
  EXPECT_EQ((Calls{"GetVersion", "CreateKey", "CloseKey", "OpenLog", "UserName", "Report",
                   "CloseLog"}),
            api.calls);
  // The size of OSVERSIONINFOA: five DWORDs, 20 bytes, and a text field of 128.
  EXPECT_EQ(148u, api.versionInfoSize);
  EXPECT_EQ("!MyApp", api.openedSource);
  ASSERT_EQ(1u, api.records.size());
  EXPECT_EQ(FakeEventLogApi::kLog, api.records[0].log);
  EXPECT_EQ(4541350u, api.records[0].eventId);
  EXPECT_EQ(7u, api.records[0].category);
}

TEST_F(EventLogWriter, SourceKeyIsCreatedBelowLocalMachineWithoutLeadingBackslash) {
  log.WriteEvent("x");

  EXPECT_EQ(HKEY_LOCAL_MACHINE, api.keyRoot);
  // The path is relative to the root key. Its last part is the application name, here the default.
  EXPECT_EQ("SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\!MyApp", api.keyPath);
  EXPECT_EQ(static_cast<DWORD>(REG_OPTION_NON_VOLATILE), api.keyOptions);
  EXPECT_EQ(static_cast<REGSAM>(KEY_ALL_ACCESS), api.keyAccess);
}

TEST_F(EventLogWriter, SourceKeyFollowsApplicationName) {
  log.SetApplicationName("Zarn");
  log.WriteEvent("x");

  EXPECT_EQ("SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Zarn", api.keyPath);
  EXPECT_EQ("Zarn", api.openedSource);
}

TEST_F(EventLogWriter, WithoutRegisterApplicationTheRegistryIsNotTouched) {
  log.SetRegisterApplication(false);
  log.WriteEvent("x");

  EXPECT_EQ((Calls{"GetVersion", "OpenLog", "UserName", "Report", "CloseLog"}), api.calls);
}

TEST_F(EventLogWriter, FailedKeyCreationStillWritesTheRecord) {
  api.createKeyResult = ERROR_ACCESS_DENIED;
  log.WriteEvent("x");

  // No CloseKey in the list: the failed call gave out no key to close.
  EXPECT_EQ((Calls{"GetVersion", "CreateKey", "OpenLog", "UserName", "Report", "CloseLog"}),
            api.calls);
}

TEST_F(EventLogWriter, LogThatCannotBeOpenedGetsNothing) {
  api.logOpens = false;
  log.WriteEvent("x");

  // With no log handle, the writer neither asks for the user's name nor closes a log.
  EXPECT_EQ((Calls{"GetVersion", "CreateKey", "CloseKey", "OpenLog"}), api.calls);
}

TEST_F(EventLogWriter, RecordHasEmptyLineThenUserLineThenText) {
  log.WriteEvent("C:\\tools\\backup.bat\tSuccess");

  EXPECT_EQ("\r\nUser: yamada\r\nC:\\tools\\backup.bat\tSuccess", OnlyRecordText());
}

TEST_F(EventLogWriter, WithoutUserNameRecordIsEmptyLineThenText) {
  log.SetIncludeUserName(false);
  log.WriteEvent("check start");

  EXPECT_EQ("\r\ncheck start", OnlyRecordText());
  // The name is not merely left out of the text; the system is never asked for it.
  EXPECT_EQ(0u, api.userNameBufferSizes.size());
}

TEST_F(EventLogWriter, UserNameThatCannotBeReadIsWrittenAsNA) {
  // The fake now answers ERROR_ACCESS_DENIED. Unlike a buffer that is too small, a larger one
  // would not help, so the text gets N/A.
  api.userName.reset();
  log.WriteEvent("x");

  EXPECT_EQ("\r\nUser: N/A\r\nx", OnlyRecordText());
}

// Shift_JIS bytes of a ten-character name: twenty bytes, which a buffer of
// twenty cannot hold with its terminating zero.
std::string TenCharacterJapaneseName() {
  const wchar_t name[] = L"\u5c71\u7530\u592a\u90ce\u82b1\u5b50\u4e00\u4e8c\u4e09\u56db";
  char bytes[64] = {};
  // With -1 as the input length, the result counts the terminating zero: 21 for this name, so 20
  // bytes are kept. A failed conversion returns 0 and gives an empty string.
  const int length = WideCharToMultiByte(932, 0, name, -1, bytes, sizeof bytes, nullptr, nullptr);
  return std::string(bytes, length > 0 ? static_cast<std::size_t>(length - 1) : 0);
}

// One user name and its length in bytes, not characters.
struct UserNameCase {
  const char* what;
  std::string name;
  std::size_t bytes;
};

class EventLogUserName : public EventLogWriter,
                         public ::testing::WithParamInterface<UserNameCase> {};

TEST_P(EventLogUserName, IsWrittenInFull) {
  // Checks the case itself first: if the conversion to Shift_JIS had failed, the name would be
  // empty and the comparison below would test nothing of interest.
  ASSERT_EQ(GetParam().bytes, GetParam().name.size());
  api.userName = GetParam().name;
  log.WriteEvent("x");

  EXPECT_EQ("\r\nUser: " + GetParam().name + "\r\nx", OnlyRecordText());
}

// 256 characters is UNLEN, the Windows limit for a user name, and needs a buffer of 257. The 300
// characters need 301, the size the fake reports to a shorter buffer.
INSTANTIATE_TEST_SUITE_P(
    Names, EventLogUserName,
    ::testing::Values(UserNameCase{"Short", "yamada", 6},
                      UserNameCase{"TenJapaneseCharacters", TenCharacterJapaneseName(), 20},
                      UserNameCase{"LongestValid", std::string(256, 'u'), 256},
                      // Longer than any valid name: asked again with the size reported.
                      UserNameCase{"LongerThanValid", std::string(300, 'u'), 300}),
    [](const auto& info) { return std::string(info.param.what); });

// An event type and the number expected in the record's type field.
struct RecordTypeCase {
  TEventType type;
  WORD recordType;
};

class EventLogRecordType : public EventLogWriter,
                           public ::testing::WithParamInterface<RecordTypeCase> {};

TEST_P(EventLogRecordType, FollowsEventType) {
  log.SetEventType(GetParam().type);
  log.WriteEvent("x");

  ASSERT_EQ(1u, api.records.size());
  EXPECT_EQ(GetParam().recordType, api.records[0].type);
}

// The numbers are the Win32 EVENTLOG_ constants, from EVENTLOG_ERROR_TYPE, 1, to
// EVENTLOG_AUDIT_FAILURE, 0x10. Each is a single bit, so they do not run on by one.
INSTANTIATE_TEST_SUITE_P(Types, EventLogRecordType,
                         ::testing::Values(RecordTypeCase{etError, 1}, RecordTypeCase{etWarning, 2},
                                           RecordTypeCase{etInformation, 4},
                                           RecordTypeCase{etAuditSuccess, 8},
                                           RecordTypeCase{etAuditFailure, 0x10}));

// A system's answer and the two decisions drawn from it. They are separate fields because they
// differ for a platform id above NT.
struct PlatformCase {
  const char* what;
  bool queryWorks;
  DWORD platformId;
  bool writes;
  bool isWindowsNT;
};

class EventLogPlatform : public EventLogWriter,
                         public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(EventLogPlatform, DecidesWhetherAnythingIsWritten) {
  // The writer is already constructed at this point, so the answers count only because it asks for
  // the version when it writes.
  api.versionQuerySucceeds = GetParam().queryWorks;
  api.platformId = GetParam().platformId;
  log.WriteEvent("x");

  if (GetParam().writes) {
    EXPECT_EQ(1u, api.records.size());
  } else {
    // Not even the registry key.
    EXPECT_EQ((Calls{"GetVersion"}), api.calls);
  }
}

TEST_P(EventLogPlatform, IsWindowsNTOnlyForTheNTPlatform) {
  api.versionQuerySucceeds = GetParam().queryWorks;
  api.platformId = GetParam().platformId;

  // Called with the fake directly; the writer takes no part in this test.
  EXPECT_EQ(GetParam().isWindowsNT, IsWindowsNT(api));
  EXPECT_EQ(148u, api.versionInfoSize);
}

// An id one above NT is written to, yet IsWindowsNT denies it: the writer accepts NT and above,
// the function only NT itself. In QueryFails the fake returns before it fills in the platform id,
// so the NT value given there never reaches the caller.
INSTANTIATE_TEST_SUITE_P(
    Platforms, EventLogPlatform,
    ::testing::Values(PlatformCase{"Win32s", true, VER_PLATFORM_WIN32s, false, false},
                      PlatformCase{"Windows95Family", true, VER_PLATFORM_WIN32_WINDOWS, false, false},
                      PlatformCase{"NT", true, VER_PLATFORM_WIN32_NT, true, true},
                      PlatformCase{"AboveNT", true, VER_PLATFORM_WIN32_NT + 1, true, false},
                      PlatformCase{"QueryFails", false, VER_PLATFORM_WIN32_NT, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

struct EventIdCase {
  std::uint32_t set;
  std::uint32_t stored;
};

class EventLogEventId : public ::testing::TestWithParam<EventIdCase> {};

TEST_P(EventLogEventId, KeepsTheAbsoluteValueOfTheSignedReading) {
  // On the real system calls, which does no harm as no event is written.
  TqvoEventLog log;
  log.SetEventID(GetParam().set);

  EXPECT_EQ(GetParam().stored, log.EventID());
}

// 0xFFFFFFFE reads as -2 and is stored as 2. 0x7FFFFFFF is the largest positive value and stays.
// 0x80000000 is the lowest signed value, whose absolute value does not fit in a signed 32-bit
// number; it keeps its bits.
INSTANTIATE_TEST_SUITE_P(Values, EventLogEventId,
                         ::testing::Values(EventIdCase{4541350, 4541350},
                                           EventIdCase{0xFFFFFFFFu, 1},
                                           EventIdCase{0xFFFFFFFEu, 2},
                                           EventIdCase{0x7FFFFFFFu, 0x7FFFFFFFu},
                                           EventIdCase{0x80000000u, 0x80000000u}));

}  // namespace
}  // namespace zarn
