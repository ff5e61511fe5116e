// The run log of the schedule manager and its event-log mirror, against the fake system: AppDir "C:\zarn\", clock 12:00 on
// 1 May 2024, date-time text "yyyy/mm/dd h:nn:ss" (the date alone at
// midnight).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "engine/scheduler/run_log.h"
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
  // Copies the fake's records in the order they were written, so a test can compare identifiers,
  // texts and sequence in one matcher.
  std::vector<Event> events;
  for (const EventRecord& record : system.events) events.emplace_back(record.id, record.text);
  return events;
}

// Gives each test a fresh manager on its own fake system. The tests log through the manager and
// then read the fake's files, createdDirectories and events, so what they check is what reached
// the system.
class RunLogTest : public ::testing::Test {
 protected:
  // Sets a whole second, with the milliseconds at zero; the date and time set here decide both a
  // line's stamp and its day file.
  void SetClock(int year, int month, int day, int hour, int minute, int second = 0) {
    system.SetNow(DateTimeParts{year, month, day, hour, minute, second, 0});
  }

  FakeSystem system;
  // Declared after system because members are initialised in order of declaration and the manager
  // is built on it; destruction runs the other way, so the manager goes first.
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
};

// --- Log directory and file name ---

TEST_F(RunLogTest, DefaultDirectoryIsLogBesideTheExecutableCreatedAtTheFirstLine) {
  EXPECT_EQ(llInfo, manager.LogLevel());
  EXPECT_EQ("", manager.LogDirText());
  // Building the manager and reading its settings must leave the disk alone; the folder appears
  // only once a line is logged or the file name is asked for.
  EXPECT_THAT(system.createdDirectories, IsEmpty());
  manager.Logger("hello");
  EXPECT_THAT(system.createdDirectories, Contains("C:\\zarn\\log\\"));
  EXPECT_EQ("2024/05/01 12:00:00\thello\r\n", system.files["C:\\zarn\\log\\2024-05-01.log"]);
  EXPECT_EQ("C:\\zarn\\log\\", manager.LogDir());
}

TEST_F(RunLogTest, LogFileNameIsTheDayFileInTheLogDirectory) {
  // No line is logged here, so the one folder found below can only come from this call.
  EXPECT_EQ("C:\\zarn\\log\\2024-05-01.log", manager.LogFileName());
  // Resolving the name creates the directory.
  EXPECT_THAT(system.createdDirectories, ElementsAre("C:\\zarn\\log\\"));
}

TEST_F(RunLogTest, LogDirWithAndWithoutTrailingBackslashIsTheSameDirectory) {
  // The setter keeps the text as given and LogDir adds the delimiter on reading, so a caller
  // showing LogDirText sees what was entered.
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
  // Only the full path is expected in the record: the fake notes the folder asked for, parents
  // being part of that request.
  EXPECT_THAT(system.createdDirectories, Contains("D:\\a\\b\\c\\"));
  EXPECT_EQ(1u, system.files.count("D:\\a\\b\\c\\2024-05-01.log"));
}

TEST_F(RunLogTest, ShiftJisPathEndingInA5CTrailByteStillGetsABackslash) {
  // 表 is 0x95 0x5C in Shift_JIS: its second byte is not a path delimiter.
  const std::string hyou = system.WideToAnsi(u"表");
  // Fatal on mismatch, since the rest of the test proves nothing unless the character really ends
  // in the byte 0x5C.
  ASSERT_EQ("\x95\x5C", hyou);
  manager.SetLogDir("D:\\" + hyou);
  // The bytes after "D:\" are 95 5C 5C: the first 5C belongs to the character and the second is
  // the added delimiter. A check of the last byte alone would take the first 5C for a backslash
  // and add none.
  EXPECT_EQ("D:\\\x95\x5C\\", manager.LogDir());
  manager.Logger("x");
  EXPECT_EQ(1u, system.files.count("D:\\\x95\x5C\\2024-05-01.log"));
}

TEST_F(RunLogTest, ShiftJisPathWithItsOwnBackslashGetsNoSecond) {
  // The counterpart of the test above: here the final 5C stands after a complete two-byte
  // character, so it is a real delimiter and the path must come back unchanged.
  manager.SetLogDir("D:\\\x95\x5C\\");
  EXPECT_EQ("D:\\\x95\x5C\\", manager.LogDir());
}

TEST_F(RunLogTest, ChangedLogDirTakesEffectAtTheNextLine) {
  manager.Logger("one");
  manager.SetLogDir("E:\\other");
  manager.Logger("two");
  // The line already written stays in the old folder; changing the directory moves nothing.
  EXPECT_THAT(testing::LogMessages(system.files["C:\\zarn\\log\\2024-05-01.log"]),
              ElementsAre("one"));
  EXPECT_THAT(testing::LogMessages(system.files["E:\\other\\2024-05-01.log"]),
              ElementsAre("two"));
}

// --- Lines ---

TEST_F(RunLogTest, LineIsDateTimeTextTabMessageCrLf) {
  // One-digit hour, minute and second show the padding: the hour stays "9" while minutes and
  // seconds become "05" and "07".
  SetClock(2024, 5, 1, 9, 5, 7);
  manager.Logger("check start");
  // Compared first with the system's own formatter, then with a literal, so a change to the
  // formatter alone still shows up in the second check.
  EXPECT_EQ(system.DateTimeText(system.Now()) + "\tcheck start\r\n",
            system.files["C:\\zarn\\log\\2024-05-01.log"]);
  EXPECT_EQ("2024/05/01 9:05:07\tcheck start\r\n", system.files["C:\\zarn\\log\\2024-05-01.log"]);
}

TEST_F(RunLogTest, LinesAreAppendedToTheDayFile) {
  manager.Logger("one");
  // Sleeping moves the fake clock on by 1000 ms, hence 12:00:01 in the second stamp.
  system.Sleep(1000);
  manager.Logger("two");
  EXPECT_EQ("2024/05/01 12:00:00\tone\r\n2024/05/01 12:00:01\ttwo\r\n",
            system.files["C:\\zarn\\log\\2024-05-01.log"]);
}

TEST_F(RunLogTest, MidnightLineHasTheDateAlone) {
  // With no time part the tab follows the date directly, so code that reads the log can't count on
  // a space in the stamp.
  SetClock(2024, 5, 2, 0, 0, 0);
  manager.Logger("midnight");
  EXPECT_EQ("2024/05/02\tmidnight\r\n", system.files["C:\\zarn\\log\\2024-05-02.log"]);
}

TEST_F(RunLogTest, TheDayFileIsNamedAtEachLine) {
  // Two seconds after 23:59:59 is 0:00:01 on 2 May, so the file name has to be worked out anew for
  // the second line rather than kept from the first.
  SetClock(2024, 5, 1, 23, 59, 59);
  manager.Logger("late");
  system.Sleep(2000);
  manager.Logger("early");
  EXPECT_EQ("2024/05/01 23:59:59\tlate\r\n", system.files["C:\\zarn\\log\\2024-05-01.log"]);
  EXPECT_EQ("2024/05/02 0:00:01\tearly\r\n", system.files["C:\\zarn\\log\\2024-05-02.log"]);
  EXPECT_EQ("C:\\zarn\\log\\2024-05-02.log", manager.LogFileName());
}

TEST_F(RunLogTest, MessageBytesAreKeptTabsAndLineBreaksIncluded) {
  // Nothing is escaped: a tab in the message looks like the one after the stamp, and a line break
  // starts a physical line without a stamp.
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
  // Logger writes at either level, so a caller that wants a message left out at llInfo has to test
  // the level before calling.
  manager.SetLogLevel(llInfo);
  manager.Logger("a");
  manager.SetLogLevel(llDebug);
  manager.Logger("b");
  EXPECT_THAT(testing::LogMessages(system.files["C:\\zarn\\log\\2024-05-01.log"]),
              ElementsAre("a", "b"));
}

TEST_F(RunLogTest, WriteFailureRaisesEInOutErrorWithTheSystemsMessage) {
  // Refusing the folder makes the write of the day file beneath it fail.
  system.unwritable.insert("C:\\zarn\\log\\");
  system.writeErrorMessage = "The media is write protected.";
  // Written out rather than with EXPECT_THROW because the message is checked as well as the type.
  try {
    manager.Logger("x");
    FAIL() << "no exception";
  } catch (const EInOutError& error) {
    EXPECT_STREQ("The media is write protected.", error.what());
  }
  // Uses count because operator[] would itself add an empty entry for the file.
  EXPECT_EQ(0u, system.files.count("C:\\zarn\\log\\2024-05-01.log"));
}

// --- Event-log mirror ---

TEST_F(RunLogTest, MirrorIsOffAfterConstruction) {
  // A writer being present doesn't switch mirroring on; that is a separate setting, off at first.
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
  // The identifier is the day number with its fraction times 100, cut off and not rounded. Noon on
  // 1 May 2024 is 45413.5, giving 4541350; 12:10 gives 4541350.69, still 4541350; 12:15 gives
  // 4541351.04, so 4541351. Lines within about a quarter of an hour can therefore share an
  // identifier.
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
  // One day on, 45414.5 times 100 is 4541450.
  EXPECT_THAT(Events(system), ElementsAre(Event{4541450, "x"}));
}

TEST_F(RunLogTest, MirrorRunsBeforeTheFileLine) {
  manager.SetWriteToEventLog(true);
  system.unwritable.insert("C:\\zarn\\log\\");
  // The record must be there although the call throws, so a message whose file line fails still
  // leaves a trace in the event log.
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
  // Set before the manager is built. The fixture's manager exists before a test body starts, which
  // is why this test makes its own.
  system.hasEventLog = false;
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  EXPECT_EQ(nullptr, manager.EventLog());
  EXPECT_FALSE(manager.WriteToEventLog());
  // Whatever the window sets later, there is no writer to mirror to.
  manager.SetWriteToEventLog(true);
  // The file line is still written, and the missing writer must not make the call fail.
  manager.Logger("x");
  EXPECT_THAT(system.events, IsEmpty());
  EXPECT_THAT(testing::LogMessages(system.files["C:\\zarn\\log\\2024-05-01.log"]),
              ElementsAre("x"));
}

// --- The modes: at once, gathered, held ---

enum class Mode { mdDirect, mdGather, mdGatherLeft, mdHoldKept, mdHoldDropped };

using Lines = std::vector<std::string>;

struct ModeCase {
  const char* title;
  Mode mode;
  // The second line is logged after midnight.
  bool midnight;
  // The second line's day file cannot be written.
  bool failing;
  // Expected messages of the 1 May file, without stamps; an empty list also stands for a file that
  // was not created.
  Lines dayOne;
  Lines dayTwo;
  // Expected mirrored texts in order, which can differ from the files' contents when a write
  // fails.
  Lines events;
  // Whether an EInOutError reached the caller at any step.
  bool raised;
};

// Lets a failing case print its title instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.title; }

// Runs one ModeCase against a bare TRunLog, without a manager, so that Hold and Gather can be
// opened directly.
class RunLogModes : public ::testing::TestWithParam<ModeCase> {
 protected:
  static constexpr const char* kDayOne = "C:\\zarn\\log\\2024-05-01.log";
  static constexpr const char* kDayTwo = "C:\\zarn\\log\\2024-05-02.log";

  // A day file's messages; every line stamped with that day.
  Lines Messages(const char* file, const char* day) {
    // operator[] yields an empty text for a file not written, so the loop is skipped and the
    // result is an empty list.
    const std::string& text = system.files[file];
    // Steps from line start to line start. For "2024/05/01 23:59:59\tone\r\n", 25 bytes long, the
    // break is found at 23 and the next position is 25, the end of the text.
    for (size_t at = 0; at < text.size(); at = text.find("\r\n", at) + 2) {
      EXPECT_EQ(day, text.substr(at, std::string(day).size())) << file;
    }
    return testing::LogMessages(text);
  }

  FakeSystem system;
  TRunLog log{system};
  bool raised = false;

  // Records a failure and lets the test go on, so later steps still run. The flag is not reset, so
  // one failing step is enough to set it; an exception of another type passes through and fails
  // the test.
  void Try(const std::function<void()>& step) {
    try {
      step();
    } catch (const EInOutError& error) {
      EXPECT_STREQ("Access is denied", error.what());
      raised = true;
    }
  }
};

// Lines "one" at 23:59:59 and "two" a second later or after midnight, in
// each mode; a held batch's lead line is "kept".
TEST_P(RunLogModes, LineGoesToItsDaysFileWhenItsModeWritesIt) {
  const ModeCase& c = GetParam();
  log.SetMirroring(true);
  system.SetNow(DateTimeParts{2024, 5, 1, 23, 59, 59, 0});
  // Refuses the file of the second line. Within a day that is also the file of the first, so then
  // neither line can be written.
  if (c.failing) system.unwritable.insert(c.midnight ? kDayTwo : kDayOne);
  const bool held = c.mode == Mode::mdHoldKept || c.mode == Mode::mdHoldDropped;
  const auto twoLines = [&] {
    // Each line has its own Try, so a failure on "one" doesn't keep "two" from being logged; the
    // clock is moved between them.
    Try([&] { log.Line("one"); });
    system.SetNow(c.midnight ? DateTimeParts{2024, 5, 2, 0, 0, 1, 0}
                             : DateTimeParts{2024, 5, 1, 23, 59, 59, 500});
    Try([&] { log.Line("two"); });
  };

  if (c.mode == Mode::mdDirect) {
    twoLines();
  } else if (held) {
    // Lines logged while a Hold is open wait in memory. Keep writes them behind its lead line;
    // leaving the scope without Keep discards them.
    TRunLog::Hold hold(log);
    twoLines();
    EXPECT_TRUE(system.files.empty()) << "written before it was kept";
    EXPECT_TRUE(system.createdDirectories.empty()) << "folder made before it was kept";
    EXPECT_TRUE(system.events.empty()) << "mirrored before it was kept";
    if (c.mode == Mode::mdHoldKept) Try([&] { hold.Keep("kept"); });
  } else {
    TRunLog::Gather gather(log);
    twoLines();
    // For mdGatherLeft, Finish is left out and the end of the scope writes the lines instead. The
    // difference shows on failure: Finish raises the error, the end of the scope does not.
    if (c.mode == Mode::mdGather) Try([&] { gather.Finish(); });
  }

  // Checked after the scopes have closed, so lines written by a Gather's destructor are counted
  // too.
  EXPECT_EQ(c.dayOne, Messages(kDayOne, "2024/05/01 "));
  EXPECT_EQ(c.dayTwo, Messages(kDayTwo, "2024/05/02"));
  Lines events;
  for (const EventRecord& record : system.events) events.push_back(record.text);
  EXPECT_EQ(c.events, events);
  EXPECT_EQ(c.raised, raised);
}

using M = Mode;
const Lines kBoth{"one", "two"};

// Twenty cases: five modes, each with and without midnight and with and without a refused file. In
// KeptHoldAcrossMidnight the lead line is stamped when Keep runs, on 2 May, so it lands in that
// day's file ahead of "two", while "one" keeps its own day; the mirror has "kept" first. In the
// failing kept cases the lead line is mirrored, its write fails, and the held lines reach neither
// file nor mirror. The titles become test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RunLogModes,
    ::testing::Values(
        // Across midnight.
        ModeCase{"DroppedHoldAcrossMidnight", M::mdHoldDropped, true, false, {}, {}, {}, false},
        ModeCase{"KeptHoldAcrossMidnight", M::mdHoldKept, true, false, {"one"}, {"kept", "two"},
                 {"kept", "one", "two"}, false},
        ModeCase{"DirectAcrossMidnight", M::mdDirect, true, false, {"one"}, {"two"}, kBoth, false},
        ModeCase{"GatherAcrossMidnight", M::mdGather, true, false, {"one"}, {"two"}, kBoth, false},
        ModeCase{"GatherLeftAcrossMidnight", M::mdGatherLeft, true, false, {"one"}, {"two"}, kBoth,
                 false},
        // Across midnight, the new day's file refused.
        ModeCase{"DroppedHoldAcrossMidnightFailing", M::mdHoldDropped, true, true, {}, {}, {}, false},
        ModeCase{"KeptHoldAcrossMidnightFailing", M::mdHoldKept, true, true, {}, {}, {"kept"}, true},
        ModeCase{"DirectAcrossMidnightFailing", M::mdDirect, true, true, {"one"}, {}, kBoth, true},
        ModeCase{"GatherAcrossMidnightFailing", M::mdGather, true, true, {"one"}, {}, kBoth, true},
        ModeCase{"GatherLeftAcrossMidnightFailing", M::mdGatherLeft, true, true, {"one"}, {}, kBoth,
                 false},
        // Within a day.
        ModeCase{"DroppedHold", M::mdHoldDropped, false, false, {}, {}, {}, false},
        ModeCase{"KeptHold", M::mdHoldKept, false, false, {"kept", "one", "two"}, {},
                 {"kept", "one", "two"}, false},
        ModeCase{"Direct", M::mdDirect, false, false, kBoth, {}, kBoth, false},
        ModeCase{"Gather", M::mdGather, false, false, kBoth, {}, kBoth, false},
        ModeCase{"GatherLeft", M::mdGatherLeft, false, false, kBoth, {}, kBoth, false},
        // Within a day, its file refused.
        ModeCase{"DroppedHoldFailing", M::mdHoldDropped, false, true, {}, {}, {}, false},
        ModeCase{"KeptHoldFailing", M::mdHoldKept, false, true, {}, {}, {"kept"}, true},
        ModeCase{"DirectFailing", M::mdDirect, false, true, {}, {}, kBoth, true},
        ModeCase{"GatherFailing", M::mdGather, false, true, {}, {}, kBoth, true},
        ModeCase{"GatherLeftFailing", M::mdGatherLeft, false, true, {}, {}, kBoth, false}),
    [](const auto& info) { return std::string(info.param.title); });

// A reading inside a save gathers into the save's hold: its lines go or stay
// with the save, and so does a line logged meanwhile from elsewhere.
TEST(RunLogScopes, GatherInsideAHoldJoinsIt) {
  for (const bool kept : {false, true}) {
    FakeSystem system;
    TRunLog log(system);
    {
      TRunLog::Hold hold(log);
      {
        TRunLog::Gather gather(log);
        log.Line("read");
        // Finish normally writes the gathered lines, but inside a Hold it only passes them on; the
        // check for no files below comes after it for that reason.
        gather.Finish();
      }
      log.Line("from elsewhere");
      EXPECT_TRUE(system.files.empty());
      if (kept) hold.Keep("saved");
    }
    // The lead line given last stands first, followed by the held lines in the order they were
    // logged.
    const Lines expected = kept ? Lines{"saved", "read", "from elsewhere"} : Lines{};
    const std::string& file = system.files["C:\\zarn\\log\\2024-05-01.log"];
    EXPECT_EQ(expected, testing::LogMessages(file)) << (kept ? "kept" : "dropped");
  }
}

// A line logged while a reading gathers joins it in its place: the gather
// holds the day's file open, which lets no other writer in meanwhile.
TEST(RunLogScopes, LineLoggedWhileAGatherIsOpenIsWrittenInItsPlace) {
  FakeSystem system;
  TRunLog log(system);
  {
    // Finish is not called, so the lines are written when this scope ends.
    TRunLog::Gather gather(log);
    log.Line("parse start.");
    log.Line("ended: exit code 0 after 3 s.");
    log.Line("parse end.");
    EXPECT_TRUE(system.files.empty()) << "written before its block";
  }
  // Compares the whole list, so the middle line must be neither lost nor moved before or after the
  // block.
  EXPECT_EQ((Lines{"parse start.", "ended: exit code 0 after 3 s.", "parse end."}),
            testing::LogMessages(system.files["C:\\zarn\\log\\2024-05-01.log"]));
}

}  // namespace
}  // namespace zarn
