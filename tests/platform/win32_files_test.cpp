#include "platform/win32_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using namespace std::chrono_literals;

// Another Zarn's reading holds the day's log while it writes its blocks: a
// line appended meanwhile waits its turn instead of failing.
TEST(Win32Files, AnAppendWaitsForTheFileAnotherWriterHolds) {
  wintest::TempFolder folder;
  const std::string log = folder / "2024-05-01.log";
  wintest::WriteBytes(log, "first\r\n");
  HANDLE held = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  std::thread other([held] {
    std::this_thread::sleep_for(300ms);
    CloseHandle(held);
  });
  std::string error;
  try {
    AppendToFile(log, "second\r\n");
  } catch (const std::exception& e) {
    error = e.what();
  }
  other.join();
  EXPECT_EQ("", error);
  EXPECT_EQ("first\r\nsecond\r\n", wintest::ReadBytes(log));
}

}  // namespace
}  // namespace zarn
