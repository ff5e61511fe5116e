/*
 * Checks how a running scheduler deals with a schedule file that is removed, put back, cut short
 * or rewritten between its checks. The fixture reads a first file, starts the scheduler and lets a
 * minute pass. Its tests then change the file in the fake system, run the fake clock on, and
 * compare the manager's state with its log lines and the messages sent to its owner. The last test
 * works without the fixture, since it needs a manager that has read no file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "native/cp932.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/schedule_file.h"

namespace zarn {
namespace {

using testing::FakeSystem;
using testing::LogMessages;
using testing::ScheduleXml;

constexpr const char* kSchedule = "C:\\sched\\zarntab.xml";
constexpr const char* kLogFile = "C:\\zarn\\log\\2024-05-01.log";
const std::string kRemovedLine =
    std::string(kSchedule) + " was removed. the last tasks read run on.";

// The day is the one in kLogFile's name, so the lines logged while the clock runs from such a
// moment are found in that one file.
TDateTime At(int hour, int minute, int second) {
  return EncodeDateTime({2024, 5, 1, hour, minute, second, 0});
}

// A scheduler running one task due every minute, checked from 12:01:05 on.
class FileCheck : public ::testing::Test {
 protected:
  FileCheck() {
    system.PutFile(kSchedule, ScheduleXml({{"every", "every.bat"}}), At(11, 0, 0));
    manager.SetFileName(kSchedule);
    system.SetNow(At(12, 0, 5));
    manager.SetEnabled(true);
    system.RunFor(60000);
    // Drops what the set-up sent, so that a test counts only the messages its own changes cause.
    system.ownerMessages.clear();
  }

  std::vector<std::string> Log() { return LogMessages(system.files[kLogFile]); }
  long Count(const std::string& line) {
    // Log() returns a new vector at each call, so begin and end must come from one kept copy.
    const auto log = Log();
    return std::count(log.begin(), log.end(), line);
  }
  long CheckFailedMessages() {
    return std::count(system.ownerMessages.begin(), system.ownerMessages.end(), WM_CHECK_FAILED);
  }

  FakeSystem system;
  // Declared after system, which the manager uses: it is built after it and freed before it.
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
};

TEST_F(FileCheck, RemovedFileIsToldOnceWhileItsTasksRunOnAndReadAgainWhenBack) {
  const size_t launchesBefore = system.launches.size();
  system.RemoveFile(kSchedule);

  system.RunFor(60000);
  // Looked at after the first check, because the later checks, which have nothing new to tell,
  // leave this list empty.
  ASSERT_EQ(1u, manager.LastCheckFailures().size());
  EXPECT_EQ(ftRemoved, manager.LastCheckFailures()[0].fileTrouble);
  EXPECT_EQ(kSchedule, manager.LastCheckFailures()[0].name);
  system.RunFor(2 * 60000);

  EXPECT_TRUE(manager.FileRemoved());
  EXPECT_EQ(1, Count(kRemovedLine)) << "once, not at every check";
  EXPECT_EQ(1, CheckFailedMessages()) << "one balloon";
  EXPECT_TRUE(manager.LastCheckFailures().empty());
  EXPECT_EQ(launchesBefore + 3, system.launches.size()) << "the tasks read before run on";

  // 12:04:30 is later than the 11:00:00 of the file read before, so the next check reads it.
  system.PutFile(kSchedule, ScheduleXml({{"back", "back.bat"}}), At(12, 4, 30));
  system.RunFor(60000);
  EXPECT_FALSE(manager.FileRemoved());
  ASSERT_EQ(1u, manager.Tasks().size());
  EXPECT_EQ("back", manager.Tasks()[0]->Name());
  EXPECT_EQ(1, Count(std::string(kSchedule) + " was modified. reload."));

  // Gone again: told again.
  system.RemoveFile(kSchedule);
  system.RunFor(60000);
  EXPECT_EQ(2, Count(kRemovedLine));
}

TEST_F(FileCheck, FileBackWithAnOlderTimeIsNoLongerGoneButNotRead) {
  system.RemoveFile(kSchedule);
  system.RunFor(60000);
  // 10:00:00 lies before the 11:00:00 of the file already read: the file counts as present, yet
  // the old task list stays.
  system.PutFile(kSchedule, ScheduleXml({{"older", "older.bat"}}), At(10, 0, 0));
  system.RunFor(60000);
  EXPECT_FALSE(manager.FileRemoved());
  EXPECT_EQ("every", manager.Tasks()[0]->Name());
}

TEST_F(FileCheck, ReloadThatReadsByGuessTellsTheFirstPlaceAndHowManyMore) {
  system.PutFile(
      kSchedule,
      "<zarntab>\n<task name='cut'><command>cut.bat</command></task>\n<task><command>x</comm",
      At(12, 1, 30));
  system.RunFor(60000);

  ASSERT_EQ(1u, manager.LastCheckFailures().size());
  const TCheckFailure& failure = manager.LastCheckFailures()[0];
  EXPECT_EQ(ftReadByGuess, failure.fileTrouble);
  EXPECT_EQ(nullptr, failure.task);
  // The third line holds <task> in columns 1 to 6, <command> in 7 to 15 and x in 16, so the cut
  // tag starts at 17. The 3 further places and this one make the 4 reading notes below.
  EXPECT_EQ(u"3行17列: ファイルがタグの途中で終わっています(ほか 3 か所)",
            Cp932ToUtf16(failure.reason));
  EXPECT_EQ(1, CheckFailedMessages());
  ASSERT_EQ(1u, manager.Tasks().size()) << "what could be read is read";
  EXPECT_EQ(4u, manager.ReadingNotes().size());

  const auto log = Log();
  const auto notesLine = std::find(log.begin(), log.end(),
                                   std::string(kSchedule) +
                                       " not well-formed: 4 place(s) read by guess, the first at "
                                       "line 3, column 17: the file ends "
                                       "inside the tag </comm>.");
  // Stops the test when the line is missing, since the next check reads the entry after it.
  ASSERT_NE(log.end(), notesLine);
  EXPECT_EQ(std::string(kSchedule) + " parse end.", *(notesLine + 1));
}

TEST_F(FileCheck, WellFormedReloadTellsNothing) {
  system.PutFile(kSchedule, ScheduleXml({{"new", "new.bat"}}), At(12, 1, 30));
  system.RunFor(60000);
  EXPECT_TRUE(manager.LastCheckFailures().empty());
  EXPECT_TRUE(manager.ReadingNotes().empty());
  EXPECT_EQ(0, CheckFailedMessages());
}

// A name whose file never was read is not "removed".
TEST(FileCheckWithoutReading, MissingFileNeverReadIsNoNews) {
  FakeSystem system;
  IdlePtr<TZarnManage> manager = MakeIdlePtr<TZarnManage>(system);
  // The manager is used on after the throw: the checks that follow must stay silent too.
  EXPECT_THROW(manager->SetFileName(kSchedule), std::exception);
  system.SetNow(At(12, 0, 5));
  manager->SetEnabled(true);
  system.RunFor(3 * 60000);
  EXPECT_FALSE(manager->FileRemoved());
  EXPECT_TRUE(manager->LastCheckFailures().empty());
}

}  // namespace
}  // namespace zarn
