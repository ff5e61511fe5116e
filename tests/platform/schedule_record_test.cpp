/*
 * Checks that a schedule file's record is kept in a file of its own, is found under other
 * spellings of the path, and is replaced whole or not at all. The tests save and load through
 * TScheduleRecords, then list its folder to see that nothing else was left there. A hook on the
 * replacing write lets them look at the old record midway or make the write fail.
 */
#include "platform/schedule_record.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "engine/errors.h"
#include "platform/file_replace.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using wintest::DirectoryEntries;
using wintest::ReadBytes;
using wintest::TempFolder;
using wintest::WriteBytes;

class ScheduleRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the schedule's folder is made here; the "state" folder is left to the first save.
    CreateDirectoryA((FFolder / "sched").c_str(), nullptr);
    WriteBytes(FSchedule, "<zarntab/>");
  }
  // The name of the record's file in its folder.
  std::string RecordName() const {
    // Folder() ends in a separator, so what remains is the bare name as a directory listing gives
    // it.
    return FRecords.PathOf(FSchedule).substr(FRecords.Folder().size());
  }

  TempFolder FFolder;
  // This and the next member are built from FFolder, so they have to stay declared after it.
  const std::string FSchedule = FFolder / "sched\\zarntab.xml";
  const TScheduleRecords FRecords{FFolder / "state\\"};
};

TEST_F(ScheduleRecordTest, ARecordOutlivesItsWriterAndIsFoundByEverySpellingOfThePath) {
  EXPECT_EQ("", FRecords.Load(FSchedule)) << "no record before the first save";
  FRecords.Save(FSchedule, "LastChecked=2024-05-02 03:00\r\n");
  // A program started again reads what the last one wrote.
  const TScheduleRecords again(FFolder / "state\\");
  for (const std::string& spelling :
       {FSchedule, FFolder / "SCHED\\ZarnTab.XML", FFolder / "sched\\..\\sched\\.\\zarntab.xml"}) {
    EXPECT_EQ("LastChecked=2024-05-02 03:00\r\n", again.Load(spelling)) << spelling;
  }
  EXPECT_EQ(std::set<std::string>{RecordName()}, DirectoryEntries(FRecords.Folder()))
      << "one file, nothing left beside it";
  EXPECT_EQ(20u, RecordName().size()) << RecordName();

  // Another schedule file has a record of its own.
  const std::string other = FFolder / "sched\\other.xml";
  WriteBytes(other, "<zarntab/>");
  EXPECT_EQ("", again.Load(other));
  // A record under another file's name (a hash both share) is not taken for its own.
  CopyFileA(FRecords.PathOf(FSchedule).c_str(), FRecords.PathOf(other).c_str(), FALSE);
  // The copy lies exactly where the other file's record would be and still loads as none, so the
  // place alone does not make a record valid.
  EXPECT_EQ("", again.Load(other));
}

TEST_F(ScheduleRecordTest, ANewRecordIsWrittenBesideTheOldAndSwappedIn) {
  FRecords.Save(FSchedule, "old\r\n");
  std::string seenWhileWriting;
  // Installed after the first save, so only the second is watched. If the hook were never called,
  // the text would stay empty and the check below would fail.
  const THookInstall<TReplaceWriteSignature> watch =
      InstallHook(ReplaceWriteHook(), [&](std::size_t) {
        seenWhileWriting = FRecords.Load(FSchedule);
        // True lets the write go on; the tests below return false to make it fail.
        return true;
      });
  FRecords.Save(FSchedule, "new\r\n");
  EXPECT_EQ("old\r\n", seenWhileWriting) << "the record itself was written into";
  EXPECT_EQ("new\r\n", FRecords.Load(FSchedule));
  EXPECT_EQ(std::set<std::string>{RecordName()}, DirectoryEntries(FRecords.Folder()));
}

TEST_F(ScheduleRecordTest, AWriteCutShortLeavesTheOldRecordWhole) {
  FRecords.Save(FSchedule, "LastChecked=2024-05-02 03:00\r\n");
  // The raw bytes are compared as well as the loaded text, so a change that Load would not show is
  // noticed too.
  const std::string before = ReadBytes(FRecords.PathOf(FSchedule));
  {
    const THookInstall<TReplaceWriteSignature> full =
        InstallHook(ReplaceWriteHook(), [](std::size_t) { return false; });
    EXPECT_THROW(FRecords.Save(FSchedule, "LastChecked=2024-05-02 04:00\r\n"), EInOutError);
  }
  EXPECT_EQ(before, ReadBytes(FRecords.PathOf(FSchedule)));
  EXPECT_EQ("LastChecked=2024-05-02 03:00\r\n", FRecords.Load(FSchedule));
  EXPECT_EQ(std::set<std::string>{RecordName()}, DirectoryEntries(FRecords.Folder()))
      << "the cut-short file is removed";
  // The first record of a file, cut short, leaves none.
  const std::string other = FFolder / "sched\\other.xml";
  WriteBytes(other, "<zarntab/>");
  const THookInstall<TReplaceWriteSignature> full =
      InstallHook(ReplaceWriteHook(), [](std::size_t) { return false; });
  EXPECT_THROW(FRecords.Save(other, "LastChecked=2024-05-02 04:00\r\n"), EInOutError);
  EXPECT_EQ("", FRecords.Load(other));
  // RecordName() is the first schedule's record, so the failed save left neither a record nor a
  // partial file for the other.
  EXPECT_EQ(std::set<std::string>{RecordName()}, DirectoryEntries(FRecords.Folder()));
}

}  // namespace
}  // namespace zarn
