/*
 * Drives the manager's log through the real Win32 system: a logged line has to end up in the day's
 * file, and a failure to open that file has to reach the caller as EInOutError with the system's
 * text. The file name follows the local date, so a test that runs across midnight can miss its
 * file.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/errors.h"
#include "engine/scheduler/zarn_manage.h"
#include "platform/win32_handle.h"
#include "platform/win32_system.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using wintest::SystemMessage;
using wintest::TempFolder;

std::string Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[16];
  // Ten characters such as 2024-05-01 and the end mark fit the 16 bytes.
  wsprintfA(text, "%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
  return text;
}

class ManagerLogTest : public ::testing::Test {
 protected:
  Win32System FSystem;
  // The manager is given FSystem, so it is declared after it and destroyed first.
  IdlePtr<TZarnManage> FOwnedManager = MakeIdlePtr<TZarnManage>(FSystem);
  TZarnManage& FManager = *FOwnedManager;
  TempFolder FFolder;
};

TEST_F(ManagerLogTest, WritesStampedLinesIntoTheDaysFileOfANewNestedDirectory) {
  FManager.SetLogDir(FFolder / "logs\\zarn\\daily");
  // Taken before logging, so a midnight passed during the test shows in the assertion below.
  const std::string day = Today();

  FManager.Logger("first");
  FManager.Logger("task\tsecond");

  const std::string file = FFolder / "logs\\zarn\\daily\\" + day + ".log";
  ASSERT_EQ(file, FManager.LogFileName()) << "the day changed during the test";
  const std::string content = wintest::ReadBytes(file);
  // The stamp is taken from the file itself, up to the first tab; the tab inside the second
  // message has to come through unchanged.
  const std::string stamp = content.substr(0, content.find('\t'));
  EXPECT_FALSE(stamp.empty());
  EXPECT_EQ(stamp + "\tfirst\r\n" + stamp + "\ttask\tsecond\r\n", content)
      << "both lines carry the same stamp unless a second passed between them";
}

enum class Obstacle { DirectoryInItsPlace, HeldWithoutSharing };

struct ObstacleCase {
  const char* name;
  Obstacle obstacle;
  DWORD error;
  friend void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }
};

class ManagerLogFailureTest : public ManagerLogTest,
                              public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ManagerLogFailureTest, RaisesTheSystemsMessageWhenTheDaysFileCannotBeOpened) {
  FManager.SetLogDir(FFolder.Path());
  const std::string file = FManager.LogFileName();
  // Stays empty in the directory case. In the other it keeps the file it creates open with share
  // mode 0 past the Logger call, so the log's own open is refused.
  UniqueFileHandle holder;
  if (GetParam().obstacle == Obstacle::DirectoryInItsPlace) {
    ASSERT_TRUE(CreateDirectoryA(file.c_str(), nullptr));
  } else {
    holder = UniqueFileHandle(
        CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(holder);
  }

  std::optional<std::string> message;
  try {
    FManager.Logger("line");
  } catch (const EInOutError& error) {
    message = error.what();
  }

  EXPECT_EQ(SystemMessage(GetParam().error), message.value_or("<nothing raised>"));
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ManagerLogFailureTest,
    ::testing::Values(
        ObstacleCase{"DirectoryInItsPlace", Obstacle::DirectoryInItsPlace, ERROR_ACCESS_DENIED},
        ObstacleCase{"HeldWithoutSharing", Obstacle::HeldWithoutSharing, ERROR_SHARING_VIOLATION}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarn
