/*
 * Checks how the two raising functions turn the thread's last error code into an exception. Each
 * test passes a lambda to Catch, which runs it and records the message and the kind of exception.
 * RaiseLastError is expected to put the call's name before the system's message and not to raise a
 * file error, while RaiseLastIoError gives the message alone as an EInOutError.
 */
#include "platform/win32_error.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "engine/errors.h"
#include "platform/ansi_text.h"

namespace zarn {
namespace {

// What raise threw: its message, and whether it was a file error.
struct Raised {
  std::string message;
  bool fileError = false;
};

// Runs raise and reports what came out. If nothing is thrown, the test is marked as failed but
// goes on with an empty result; an exception of another type passes through to the test framework.
template <typename Raise>
Raised Catch(Raise raise) {
  try {
    raise();
  } catch (const EInOutError& error) {
    return {error.what(), true};
  } catch (const Exception& error) {
    return {error.what(), false};
  }
  ADD_FAILURE() << "nothing was raised";
  return {};
}

struct LastErrorCase {
  const char* call;
  DWORD code;
  std::string expected;
};

// Lets the test framework print a failing case readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const LastErrorCase& c) {
  return out << c.call << " with error " << c.code;
}

class RaiseLastErrorTest : public ::testing::TestWithParam<LastErrorCase> {};

TEST_P(RaiseLastErrorTest, NamesTheCallAndGivesTheSystemsMessage) {
  const LastErrorCase& c = GetParam();
  const Raised raised = Catch([&] {
    // Set directly before the call under test, because another system call in between could
    // replace the code.
    SetLastError(c.code);
    RaiseLastError(c.call);
  });
  EXPECT_EQ(c.expected, raised.message);
  EXPECT_FALSE(raised.fileError);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RaiseLastErrorTest,
    ::testing::Values(
        LastErrorCase{"RegisterClassEx", ERROR_INVALID_PARAMETER,
                      "RegisterClassEx failed: " + SystemErrorText(ERROR_INVALID_PARAMETER)},
        LastErrorCase{"SetTimer", ERROR_NOT_ENOUGH_MEMORY,
                      "SetTimer failed: " + SystemErrorText(ERROR_NOT_ENOUGH_MEMORY)},
        // GDI calls often fail without setting a code: no "success" text then.
        LastErrorCase{"CreateCompatibleBitmap", ERROR_SUCCESS, "CreateCompatibleBitmap failed."}));

TEST(RaiseLastError, TakesTheCodeARealFailedCallLeft) {
  WNDCLASSEXW invalid{};  // no size and no name: the system refuses it
  const Raised raised = Catch([&] {
    if (!RegisterClassExW(&invalid)) RaiseLastError("RegisterClassEx");
  });
  const std::string prefix = "RegisterClassEx failed: ";
  // The exact code is up to the system, so only the prefix and the presence of some text after it
  // are checked.
  EXPECT_EQ(0u, raised.message.find(prefix)) << raised.message;
  EXPECT_GT(raised.message.size(), prefix.size()) << "no system message";
}

TEST(RaiseLastIoError, ReportsAWriteFaultWhenTheCallLeftNoCode) {
  const Raised raised = Catch([] {
    // With no code left behind, the error must still not read as success, so a write fault is
    // expected in its place.
    SetLastError(ERROR_SUCCESS);
    RaiseLastIoError();
  });
  EXPECT_EQ(SystemErrorText(ERROR_WRITE_FAULT), raised.message);
  EXPECT_TRUE(raised.fileError);
}

TEST(RaiseLastIoError, IsAFileErrorWithTheSystemsMessageAlone) {
  const Raised raised = Catch([] {
    const HANDLE file = CreateFileA("Z:\\no such folder\\zarn\\x.log", GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // If the open succeeded against expectation, nothing would be raised: the handle is closed and
    // Catch reports the failure.
    if (file == INVALID_HANDLE_VALUE) RaiseLastIoError();
    CloseHandle(file);
  });
  EXPECT_EQ(SystemErrorText(ERROR_PATH_NOT_FOUND), raised.message);
  EXPECT_TRUE(raised.fileError);
}

}  // namespace
}  // namespace zarn
