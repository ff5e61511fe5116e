// The run log of the schedule manager and its event-log mirror, against the fake system: AppDir "C:\zarn\", clock 12:00 on
// 1 May 2024, date-time text "yyyy/mm/dd h:nn:ss" (the date alone at
// midnight).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::EventRecord;
using testing::FakeSystem;

using Event = std::pair<std::uint32_t, std::string>;

// The mirrored records as (identifier, text) pairs.
std::vector<Event> Events(const FakeSystem& system) {
  std::vector<Event> events;
  for (const EventRecord& record : system.events) events.emplace_back(record.id, record.text);
  return events;
}

class RunLogTest : public ::testing::Test {
 protected:
  void SetClock(int year, int month, int day, int hour, int minute, int second = 0) {
    system.SetNow(DateTimeParts{year, month, day, hour, minute, second, 0});
  }

  FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
};

// --- Log directory and file name ---

TEST_F(RunLogTest, DefaultDirectoryIsLogBesideTheExecutableCreatedAtTheFirstLine) {
  EXPECT_EQ(llInfo, manager.LogLevel());
  EXPECT_EQ("", manager.LogDirText());
  EXPECT_THAT(system.createdDirectories, IsEmpty());
  manager.Logger("hello");
  EXPECT_THAT(system.createdDirectories, Contains("C:\\zarn\\log\\"));
  EXPECT_EQ("2024/05/01 12:00:00\thello\r\n", system.files["C:\\zarn\\log\\2024-05-01.log"]);
  EXPECT_EQ("C:\\zarn\\log\\", manager.LogDir());
}

TEST_F(RunLogTest, LogFileNameIsTheDayFileInTheLogDirectory) {
  EXPECT_EQ("C:\\zarn\\log\\2024-05-01.log", manager.LogFileName());
  // Resolving the name creates the directory.
  EXPECT_THAT(system.createdDirectories, ElementsAre("C:\\zarn\\log\\"));
}

TEST_F(RunLogTest, LogDirWithAndWithoutTrailingBackslashIsTheSameDirectory) {
  manager.SetLogDir("D:\\logs");
  EXPECT_EQ("D:\\logs", manager.LogDirText());  // stored unchanged
  EXPECT_EQ("D:\\logs\\", manager.LogDir());
  manager.SetLogDir("D:\\logs\\");
  EXPECT_EQ("D:\\logs\\", manager.LogDir());
  manager.Logger("x");
  EXPECT_EQ("2024/05/01 12:00:00\tx\r\n", system.files["D:\\logs\\2024-05-01.log"]);
}

TEST_F(RunLogTest, NestedLogDirIsCreatedWithItsParents) {
  manager.SetLogDir("D:\\a\\b\\c");
  manager.Logger("x");
  EXPECT_THAT(system.createdDirectories, Contains("D:\\a\\b\\c\\"));
  EXPECT_EQ(1u, system.files.count("D:\\a\\b\\c\\2024-05-01.log"));
}

TEST_F(RunLogTest, ShiftJisPathEndingInA5CTrailByteStillGetsABackslash) {
  // 表 is 0x95 0x5C in Shift_JIS: its second byte is not a path delimiter.
  const std::string hyou = system.WideToAnsi(u"表");
  ASSERT_EQ("\x95\x5C", hyou);
  manager.SetLogDir("D:\\" + hyou);
  EXPECT_EQ("D:\\\x95\x5C\\", manager.LogDir());
  manager.Logger("x");
  EXPECT_EQ(1u, system.files.count("D:\\\x95\x5C\\2024-05-01.log"));
}

TEST_F(RunLogTest, ShiftJisPathWithItsOwnBackslashGetsNoSecond) {
  manager.SetLogDir("D:\\\x95\x5C\\");
  EXPECT_EQ("D:\\\x95\x5C\\", manager.LogDir());
}

TEST_F(RunLogTest, ChangedLogDirTakesEffectAtTheNextLine) {
  manager.Logger("one");
  manager.SetLogDir("E:\\other");
  manager.Logger("two");
  EXPECT_THAT(testing::LogMessages(system.files["C:\\zarn\\log\\2024-05-01.log"]),
              ElementsAre("one"));
  EXPECT_THAT(testing::LogMessages(system.files["E:\\other\\2024-05-01.log"]),
              ElementsAre("two"));
}

// --- Lines ---

TEST_F(RunLogTest, LineIsDateTimeTextTabMessageCrLf) {
  SetClock(2024, 5, 1, 9, 5, 7);
  manager.Logger("check start");
  EXPECT_EQ(system.DateTimeText(system.Now()) + "\tcheck start\r\n",
            system.files["C:\\zarn\\log\\2024-05-01.log"]);
  EXPECT_EQ("2024/05/01 9:05:07\tcheck start\r\n", system.files["C:\\zarn\\log\\2024-05-01.log"]);
}

TEST_F(RunLogTest, LinesAreAppendedToTheDayFile) {
  manager.Logger("one");
  system.Sleep(1000);
  manager.Logger("two");
  EXPECT_EQ("2024/05/01 12:00:00\tone\r\n2024/05/01 12:00:01\ttwo\r\n",
            system.files["C:\\zarn\\log\\2024-05-01.log"]);
}

TEST_F(RunLogTest, MidnightLineHasTheDateAlone) {
  SetClock(2024, 5, 2, 0, 0, 0);
  manager.Logger("midnight");
  EXPECT_EQ("2024/05/02\tmidnight\r\n", system.files["C:\\zarn\\log\\2024-05-02.log"]);
}

TEST_F(RunLogTest, TheDayFileIsNamedAtEachLine) {
  SetClock(2024, 5, 1, 23, 59, 59);
  manager.Logger("late");
  system.Sleep(2000);
  manager.Logger("early");
  EXPECT_EQ("2024/05/01 23:59:59\tlate\r\n", system.files["C:\\zarn\\log\\2024-05-01.log"]);
  EXPECT_EQ("2024/05/02 0:00:01\tearly\r\n", system.files["C:\\zarn\\log\\2024-05-02.log"]);
  EXPECT_EQ("C:\\zarn\\log\\2024-05-02.log", manager.LogFileName());
}

TEST_F(RunLogTest, MessageBytesAreKeptTabsAndLineBreaksIncluded) {
  manager.Logger("backup\tOK, executed. return code #42.");
  manager.Logger("two\r\nlines");
  manager.Logger("\x95\x5C");
  EXPECT_EQ(
      "2024/05/01 12:00:00\tbackup\tOK, executed. return code #42.\r\n"
      "2024/05/01 12:00:00\ttwo\r\nlines\r\n"
      "2024/05/01 12:00:00\t\x95\x5C\r\n",
      system.files["C:\\zarn\\log\\2024-05-01.log"]);
}

TEST_F(RunLogTest, LoggerFiltersNothingWhateverTheLevel) {
  manager.SetLogLevel(llInfo);
  manager.Logger("a");
  manager.SetLogLevel(llDebug);
  manager.Logger("b");
  EXPECT_THAT(testing::LogMessages(system.files["C:\\zarn\\log\\2024-05-01.log"]),
              ElementsAre("a", "b"));
}

TEST_F(RunLogTest, WriteFailureRaisesEInOutErrorWithTheSystemsMessage) {
  system.unwritable.insert("C:\\zarn\\log\\");
  system.writeErrorMessage = "The media is write protected.";
  try {
    manager.Logger("x");
    FAIL() << "no exception";
  } catch (const EInOutError& error) {
    EXPECT_STREQ("The media is write protected.", error.what());
  }
  EXPECT_EQ(0u, system.files.count("C:\\zarn\\log\\2024-05-01.log"));
}

// --- Event-log mirror ---

TEST_F(RunLogTest, MirrorIsOffAfterConstruction) {
  EXPECT_NE(nullptr, manager.EventLog());
  EXPECT_FALSE(manager.WriteToEventLog());
  manager.Logger("x");
  EXPECT_THAT(system.events, IsEmpty());
}

TEST_F(RunLogTest, MirroredLinesCarryHundredthsOfADayAndTheBareMessage) {
  manager.SetWriteToEventLog(true);
  SetClock(2024, 5, 1, 12, 0);
  manager.Logger("at noon");
  SetClock(2024, 5, 1, 12, 10);
  manager.Logger("ten past");
  SetClock(2024, 5, 1, 12, 15);
  manager.Logger("quarter past");
  EXPECT_THAT(Events(system), ElementsAre(Event{4541350, "at noon"},
                                         Event{4541350, "ten past"},
                                         Event{4541351, "quarter past"}));
  // The file lines are written as usual.
  EXPECT_THAT(testing::LogMessages(system.files["C:\\zarn\\log\\2024-05-01.log"]),
              ElementsAre("at noon", "ten past", "quarter past"));
}

TEST_F(RunLogTest, IdentifierGrowsByAHundredADay) {
  manager.SetWriteToEventLog(true);
  SetClock(2024, 5, 2, 12, 0);
  manager.Logger("x");
  EXPECT_THAT(Events(system), ElementsAre(Event{4541450, "x"}));
}

TEST_F(RunLogTest, MirrorRunsBeforeTheFileLine) {
  manager.SetWriteToEventLog(true);
  system.unwritable.insert("C:\\zarn\\log\\");
  EXPECT_THROW(manager.Logger("lost"), EInOutError);
  EXPECT_THAT(Events(system), ElementsAre(Event{4541350, "lost"}));
}

TEST_F(RunLogTest, SwitchedOffMirrorWritesNothing) {
  manager.SetWriteToEventLog(true);
  manager.Logger("one");
  manager.SetWriteToEventLog(false);
  manager.Logger("two");
  EXPECT_THAT(Events(system), ElementsAre(Event{4541350, "one"}));
}

TEST(RunLogWithoutEventLog, NothingIsMirrored) {
  FakeSystem system;
  system.hasEventLog = false;
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  EXPECT_EQ(nullptr, manager.EventLog());
  EXPECT_FALSE(manager.WriteToEventLog());
  // Whatever the window sets later, there is no writer to mirror to.
  manager.SetWriteToEventLog(true);
  manager.Logger("x");
  EXPECT_THAT(system.events, IsEmpty());
  EXPECT_THAT(testing::LogMessages(system.files["C:\\zarn\\log\\2024-05-01.log"]),
              ElementsAre("x"));
}

}  // namespace
}  // namespace zarn
