#include <windows.h>

#include <gtest/gtest.h>

#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "platform/ansi_text.h"
#include "platform/win32_system.h"
#include "tests/fakes/encoded_schedules.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using testing::EncodedSchedule;
using Texts = testing::EncodedScheduleTexts;

// UTF-8 test text in the ANSI code page, as the system converts it.
std::string Ansi(const char* utf8) { return WideToAnsi(CodePageToWide(utf8, CP_UTF8)); }

class ScheduleEncodingsOnWindows : public ::testing::TestWithParam<EncodedSchedule> {};

// The same schedule in every encoding gives the same Shift_JIS tasks when
// the system's own conversion does the UTF-8 part.
// The texts in full, the log's line in code page 932, in every encoding.
TEST_P(ScheduleEncodingsOnWindows, GiveTheSameTasksInFullAndTheLogInCodePage932) {
  ASSERT_EQ(932u, GetACP());
  wintest::TempFolder folder;
  const std::string path = folder / "zarntab.xml";
  wintest::WriteBytes(path, GetParam().bytes);

  Win32System system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  manager.SetLogDir(folder / "log");
  manager.SetFileName(path);

  ASSERT_EQ(1u, manager.Tasks().size());
  const TCronTask& task = *manager.Tasks()[0];
  EXPECT_EQ(Texts::kName, task.Name());
  EXPECT_EQ(Texts::kCommand, task.Command());
  EXPECT_EQ(Texts::kParameter, task.Parameter());
  EXPECT_EQ(Texts::kDefaultDir, task.DefaultDir());
  EXPECT_NE(std::string::npos,
            wintest::ReadBytes(manager.LogFileName()).find(Ansi(Texts::kLoadedLine)));
}

INSTANTIATE_TEST_SUITE_P(Encodings, ScheduleEncodingsOnWindows,
                         ::testing::ValuesIn(testing::EncodedSchedules()));

}  // namespace
}  // namespace zarn
