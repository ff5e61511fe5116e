/*
 * Checks how a schedule file becomes a list of tasks and which lines the reading leaves in the
 * log. The fixture puts a document into a fake system, lets the manager parse it, and then looks
 * at the tasks, the manager's settings and the fake log files. The tests cover well-formed files,
 * encodings, characters outside the code page, defaults, stray or mistyped markup, and readings
 * that fail because the root is missing or the log cannot be written. Several tests read twice
 * with one manager, since a reading has to replace the tasks and the version left by the one
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "native/cp932.h"
#include "tests/fakes/encoded_schedules.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

constexpr const char* kPath = "C:\\data\\zarntab.xml";
constexpr const char* kDefaultLogDir = "C:\\zarn\\log\\";
// The log's name carries a date, so it has to be the day the fake system reports; under any other
// name LogIn finds no lines.
constexpr const char* kLogFile = "2024-05-01.log";

// A system whose log refuses the one line that holds a given text.
class LineFailingSystem : public testing::FakeSystem {
 public:
  // Searched for anywhere in the bytes of an append; while empty, nothing is refused.
  std::string failingLine;
  // What the refused append would have written.
  std::string refused;

  void AppendToFile(const std::string& path, const std::string& bytes) override {
    if (!failingLine.empty() && bytes.find(failingLine) != std::string::npos) {
      // Kept before the throw, since the bytes never reach the fake file. One append may hold many
      // lines, and all of them are refused together.
      refused = bytes;
      throw EInOutError("disk full");
    }
    FakeSystem::AppendToFile(path, bytes);
  }
};

class ScheduleReadingTest : public ::testing::Test {
 protected:
  void Read(const std::string& content) {
    // Stores the file anew with a fixed time stamp, so a second Read in a test replaces the
    // content under the same path.
    system.PutFile(kPath, content, 45000.0);
    manager.ParseFile(kPath);
  }

  // The message of the error that reading raises; empty when none.
  std::string ReadError(const std::string& content) {
    // Only the engine's own Exception is turned into a message; anything else still fails the
    // test.
    try {
      Read(content);
    } catch (const Exception& error) {
      return error.what();
    }
    return {};
  }

  Lines LogIn(const std::string& directory) {
    // The directory must end in a backslash, because the name is simply appended. A log that was
    // never written gives an empty list and not a failure.
    const auto file = system.files.find(directory + kLogFile);
    return file == system.files.end() ? Lines{} : testing::LogMessages(file->second);
  }

  // Goes through at(), so a missing task throws instead of reading past the list.
  const TCronTask& Task(size_t index) { return *manager.Tasks().at(index); }

  // The one task of a root holding `body`.
  const TCronTask& OnlyTask(const std::string& body) {
    // The reference it returns is good until the next reading, which replaces the tasks. The count
    // is only expected, not asserted, because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    Read("<zarntab>" + body + "</zarntab>");
    EXPECT_EQ(1u, manager.Tasks().size());
    return Task(0);
  }

  // Declared before the manager because the manager is built on it and must be destroyed first.
  // The reference below in turn needs the owner above it.
  LineFailingSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
};

// The blanks before the XML declaration are part of the test: the declaration must still count.
// The second task has no name and leaves out most fields, to show the defaults.
const char* const kExample = R"(  <?xml version='1.0' encoding='UTF-8'?>
  <zarntab version='1.1' logdir='D:\schedule\log'>
    <task name='backup'>
      <command>C:\tools\backup.bat</command>
      <parameter>/full /quiet</parameter>
      <defaultdir>C:\tools</defaultdir>
      <minute>0,30</minute>
      <hour>9-17</hour>
      <dayofweek>1-5</dayofweek>
    </task>
    <task>
      <command>notepad.exe</command>
      <minute>15</minute>
      <hour>12</hour>
    </task>
  </zarntab>
)";

TEST_F(ScheduleReadingTest, ExampleFileGivesTwoTasksAndFiveInfoLines) {
  Read(kExample);

  ASSERT_EQ(2u, manager.Tasks().size());
  const TCronTask& backup = Task(0);
  EXPECT_EQ("backup", backup.Name());
  EXPECT_EQ("C:\\tools\\backup.bat", backup.Command());
  EXPECT_EQ("/full /quiet", backup.Parameter());
  EXPECT_EQ("C:\\tools", backup.DefaultDir());
  EXPECT_EQ("0,30", backup.Minute());
  EXPECT_EQ("9-17", backup.Hour());
  // A field the file leaves out is "*", which also sets every slot, as the check of day 31 below
  // shows.
  EXPECT_EQ("*", backup.DayOfMonth());
  EXPECT_EQ("*", backup.Month());
  EXPECT_EQ("1-5", backup.DayOfWeek());
  EXPECT_TRUE(backup.IsMinute(30));
  EXPECT_FALSE(backup.IsMinute(15));
  EXPECT_TRUE(backup.IsHour(17));
  EXPECT_FALSE(backup.IsDayOfWeek(0));
  EXPECT_TRUE(backup.IsDayOfMonth(31));

  const TCronTask& notepad = Task(1);
  // Without a name attribute the task is named after its command.
  EXPECT_EQ("notepad.exe", notepad.Name());
  EXPECT_EQ("notepad.exe", notepad.Command());
  EXPECT_EQ("", notepad.Parameter());
  EXPECT_EQ("15", notepad.Minute());
  EXPECT_EQ("12", notepad.Hour());
  EXPECT_EQ("*", notepad.DayOfWeek());

  EXPECT_EQ("1.1", manager.FormatVersion());
  EXPECT_EQ("UTF-8", manager.Encoding());
  EXPECT_EQ("D:\\schedule\\log", manager.LogDirText());
  // The start line is written before the root's logdir is known, so it stays in the default
  // directory and the other four lines go to the new one.
  EXPECT_EQ(Lines{"C:\\data\\zarntab.xml parse start."}, LogIn(kDefaultLogDir));
  EXPECT_EQ((Lines{"zarntab element found. ver.1.1 LogDir=D:\\schedule\\log\\",
                   "task:backup loaded. command:C:\\tools\\backup.bat parameter:/full /quiet "
                   "defaultdir:C:\\tools minute:0,30 hour:9-17 dayofmonth:* month:* "
                   "dayofweek:1-5",
                   "task:notepad.exe loaded. command:notepad.exe parameter: defaultdir: "
                   "minute:15 hour:12 dayofmonth:* month:* dayofweek:*",
                   "C:\\data\\zarntab.xml parse end."}),
            LogIn("D:\\schedule\\log\\"));
}

TEST_F(ScheduleReadingTest, EachMisreadFieldGetsAnInfoLineAfterItsTask) {
  Read(R"(<zarntab><task name='even'><command>x</command><minute>0</minute>
      <hour>0-23/2</hour><dayofweek>6,7</dayofweek><show>Maximized</show></task>
    <task name='plain'><command>y</command><minute>0</minute><hour>9-17</hour><show> Hidden </show></task>
    <task name='never'><command>z</command><minute>*/5</minute></task></zarntab>)");

  const Lines lines = LogIn(kDefaultLogDir);
  // Shortens each loaded line to its "task:" and name and keeps the other task lines whole, so the
  // order of the notes after their task can be compared without the long field lists.
  const Lines notes = [&] {
    Lines found;
    for (const std::string& line : lines) {
      if (line.find(" loaded.") != std::string::npos) {
        found.push_back(line.substr(0, line.find(" loaded.")));
      } else if (line.starts_with("task:")) {
        found.push_back(line);
      }
    }
    return found;
  }();
  EXPECT_EQ((Lines{"task:even", R"(task:even hour "0-23/2" is read as "0" (steps are not supported))",
                   R"(task:even day of week "6,7" is read as "6" (Sunday is 0, not 7))",
                   R"(task:even show "Maximized" is read as "normal" (not normal, minimized or hidden))",
                   "task:plain", "task:never"}),
            notes);
  EXPECT_EQ(TLaunchShow::lsNormal, Task(0).Show());
  EXPECT_EQ(TLaunchShow::lsHidden, Task(1).Show());
  EXPECT_EQ(TLaunchShow::lsNormal, Task(2).Show());
}

using testing::EncodedSchedule;
using Texts = testing::EncodedScheduleTexts;

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class ScheduleEncodingTest : public ScheduleReadingTest,
                            public ::testing::WithParamInterface<EncodedSchedule> {};

// The texts in full whatever the encoding; the log's line in Shift_JIS as ever.
TEST_P(ScheduleEncodingTest, JapaneseTextsComeOutInFull) {
  Read(GetParam().bytes);

  ASSERT_EQ(1u, manager.Tasks().size());
  const TCronTask& task = Task(0);
  EXPECT_EQ(Texts::kName, task.Name());
  EXPECT_EQ(Texts::kCommand, task.Command());
  EXPECT_EQ(Texts::kParameter, task.Parameter());
  EXPECT_EQ(Texts::kDefaultDir, task.DefaultDir());
  EXPECT_EQ("0", task.Minute());
  EXPECT_EQ(GetParam().managerEncoding, manager.Encoding());
  // Index 2 is the task's line, after the start line and the root's line.
  EXPECT_EQ(Utf8ToCp932(Texts::kLoadedLine), LogIn(kDefaultLogDir).at(2));
}

INSTANTIATE_TEST_SUITE_P(Encodings, ScheduleEncodingTest,
                         ::testing::ValuesIn(testing::EncodedSchedules()));

struct EncodingName {
  const char* declared;
  // Whether the name is one the reader converts from. If not, the bytes are taken as the ANSI code
  // page's.
  bool converts;
};

std::ostream& operator<<(std::ostream& out, const EncodingName& n) { return out << n.declared; }

class ScheduleEncodingNameTest : public ScheduleReadingTest,
                                public ::testing::WithParamInterface<EncodingName> {};

TEST_P(ScheduleEncodingNameTest, OnlyKnownNamesConvertWhateverTheirCase) {
  // These bytes are UTF-8 whatever name is declared, so a name that is not recognized gives
  // visibly different text.
  const std::string command = "C:\\ツール";
  Read("<?xml version='1.0' encoding='" + std::string(GetParam().declared) +
       "'?><zarntab><task><command>" + command + "</command></task></zarntab>");
  ASSERT_EQ(1u, manager.Tasks().size());
  // Unconverted, the bytes are read as the ANSI code page's.
  EXPECT_EQ(GetParam().converts ? command : Cp932ToUtf8(command), Task(0).Command());
  // The name is kept as the file spells it, recognized or not.
  EXPECT_EQ(GetParam().declared, manager.Encoding());
}

// Case does not matter but the spelling does: "utf-8" converts and "UTF8" does not. Shift_JIS
// needs no conversion step of its own here, as code page 932 is how unconverted bytes are read.
INSTANTIATE_TEST_SUITE_P(Names, ScheduleEncodingNameTest,
                         ::testing::Values(EncodingName{"UTF-8", true},
                                           EncodingName{"utf-8", true},
                                           EncodingName{"Utf-8", true},
                                           EncodingName{"UTF8", false},
                                           EncodingName{"Shift_JIS", false},
                                           EncodingName{"Windows-31J", false},
                                           EncodingName{"", false}));

TEST_F(ScheduleReadingTest, NumericReferencesGiveTheirCharactersInAUtf8File) {
  // Decimal and hexadecimal forms are mixed on purpose: 12354 is 0x3042, the first character of
  // the name.
  Read("<?xml version='1.0' encoding='UTF-8'?><zarntab>"
       "<task name='&#12354;&#x3044;'><command>&#x30C4;&#12540;&#x30EB;.exe</command></task>"
       "</zarntab>");
  ASSERT_EQ(1u, manager.Tasks().size());
  EXPECT_EQ("あい", Task(0).Name());
  EXPECT_EQ("ツール.exe", Task(0).Command());
}

TEST_F(ScheduleReadingTest, InstructionThatLooksLikeADeclarationReplacesTheEncoding) {
  // The second instruction's name only begins with "xml", yet it is taken as a declaration. It
  // names no encoding, so the UTF-8 set by the first one is cleared before the command is read.
  Read("<?xml version='1.0' encoding='UTF-8'?><?xml-stylesheet href='z.xsl'?>"
       "<zarntab><task><command>ツール</command></task></zarntab>");
  EXPECT_EQ("", manager.Encoding());
  ASSERT_EQ(1u, manager.Tasks().size());
  EXPECT_EQ(Cp932ToUtf8("ツール"), Task(0).Command()) << "taken as the ANSI code page's bytes";
}

// Characters outside code page 932 in each of a task's texts: read in full,
// launched in full, and logged in the code page with their code points.
struct FullTextCase {
  const char* label;
  const char* text;    // as the UTF-8 file holds it
  const char* logged;  // the log's form, in UTF-8 for the reader of the test
};

std::ostream& operator<<(std::ostream& out, const FullTextCase& c) { return out << c.label; }

class FullTextReading : public ScheduleReadingTest, public ::testing::WithParamInterface<FullTextCase> {};

TEST_P(FullTextReading, EachTextIsReadLaunchedAndLoggedInFull) {
  const std::string text = GetParam().text;
  // The log is in code page 932, so the expected form is converted to it; the code point marks are
  // plain ASCII and pass through unchanged.
  const std::string logged = Utf8ToCp932(GetParam().logged);
  Read("<?xml version='1.0' encoding='UTF-8'?><zarntab><task name='N" + text + "'><command>C:\\" + text +
       "\\run.bat</command><parameter>/p " + text + "</parameter><defaultdir>D:\\" + text +
       "</defaultdir></task></zarntab>");
  ASSERT_EQ(1u, manager.Tasks().size());
  // Not const, unlike what Task() returns, because the test also executes the task.
  TCronTask& task = *manager.Tasks()[0];
  EXPECT_EQ("N" + text, task.Name());
  EXPECT_EQ("C:\\" + text + "\\run.bat", task.Command());
  EXPECT_EQ("/p " + text, task.Parameter());
  EXPECT_EQ("D:\\" + text, task.DefaultDir());
  EXPECT_EQ("task:N" + logged + " loaded. command:C:\\" + logged + "\\run.bat parameter:/p " + logged +
                " defaultdir:D:\\" + logged + " minute:* hour:* dayofmonth:* month:* dayofweek:*",
            LogIn(kDefaultLogDir).at(2));

  // Drops the lines of the reading, so that the line about the launch is the first in the log.
  system.files.clear();
  task.Execute();
  ASSERT_EQ(1u, system.launches.size());
  EXPECT_EQ("C:\\" + text + "\\run.bat", system.launches[0].file);
  EXPECT_EQ("/p " + text, system.launches[0].parameters);
  EXPECT_EQ("D:\\" + text, system.launches[0].directory);
  EXPECT_EQ("N" + logged + "\tOK, executed. return code #42.", LogIn(kDefaultLogDir).at(0));
}

// The character outside the basic plane must give one mark, <U+20BB7>, not one for each half of
// its UTF-16 pair. The last case holds only characters the code page has, so its log form is the
// text itself.
INSTANTIATE_TEST_SUITE_P(
    Characters, FullTextReading,
    ::testing::Values(FullTextCase{"Latin", "Música données", "M<U+00FA>sica donn<U+00E9>es"},
                      FullTextCase{"German", "Grüße", "Gr<U+00FC><U+00DF>e"},
                      FullTextCase{"SimplifiedChinese", "这", "<U+8FD9>"},
                      FullTextCase{"OutsideTheBmp", "𠮷野家", "<U+20BB7>野家"},
                      FullTextCase{"Emoji", "🎉", "<U+1F389>"},
                      FullTextCase{"InTheCodePage", "日次バックアップ", "日次バックアップ"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ScheduleReadingTest, NamesAreCaseSensitive) {
  // <Task> is not a task element, so the end tag </Task> makes no task, and <COMMAND> does not
  // touch the command.
  Read("<zarntab><Task><command>a</command></Task>"
       "<task><COMMAND>b</COMMAND><command>c</command></task></zarntab>");
  ASSERT_EQ(1u, manager.Tasks().size());
  EXPECT_EQ("c", Task(0).Command());
}

TEST_F(ScheduleReadingTest, EmptyChildrenKeepTheirDefaults) {
  // An element without text, or with nothing but white space, gives the reader no text to store,
  // so the default set at the start tag stays.
  const TCronTask& task = OnlyTask(
      "<task name='t'><command/><parameter></parameter><defaultdir>  </defaultdir>"
      "<minute></minute><hour/><dayofmonth> \r\n\t</dayofmonth><month/><dayofweek></dayofweek>"
      "</task>");
  EXPECT_EQ("t", task.Name());
  EXPECT_EQ("", task.Command());
  EXPECT_EQ("", task.Parameter());
  EXPECT_EQ("", task.DefaultDir());
  for (const std::string& field :
       {task.Minute(), task.Hour(), task.DayOfMonth(), task.Month(), task.DayOfWeek()}) {
    EXPECT_EQ("*", field);
  }
}

TEST_F(ScheduleReadingTest, EmptyCDataSetsAnEmptyTextThatIsNeverDue) {
  // An empty CDATA section does count as a text. It replaces the default "*" with an empty minute,
  // which sets no slot, unlike the empty <minute></minute> above.
  const TCronTask& task =
      OnlyTask("<task><command>x</command><minute><![CDATA[]]></minute></task>");
  EXPECT_EQ("", task.Minute());
  for (std::uint16_t minute = 0; minute < 60; ++minute) EXPECT_FALSE(task.IsMinute(minute));
}

TEST_F(ScheduleReadingTest, LastTextOfAnElementWins) {
  // Each piece of text replaces the one before and is not joined to it. A comment splits a text in
  // two, so only "after" is left of the parameter.
  const TCronTask& task = OnlyTask(
      "<task><command>first</command><command>second</command>"
      "<parameter>before<!-- note -->after</parameter></task>");
  EXPECT_EQ("second", task.Command());
  EXPECT_EQ("after", task.Parameter());
}

TEST_F(ScheduleReadingTest, StrayTextAfterAnEndTagBelongsToThatElement) {
  // An end tag does not clear which element was named last, so the stray text still lands in the
  // command and replaces "run.exe".
  const TCronTask& task =
      OnlyTask("<task><command>run.exe</command> stray <minute>5</minute></task>");
  EXPECT_EQ("stray", task.Command());
  EXPECT_EQ("5", task.Minute());
}

TEST_F(ScheduleReadingTest, TextIsPackedButCDataIsKept) {
  // In plain text each run of white space becomes one space; a CDATA section keeps its spaces and
  // line breaks as they are.
  const TCronTask& task = OnlyTask(
      "<task><command>a  b\r\n c</command><parameter><![CDATA[a  b\r\n c]]></parameter></task>");
  EXPECT_EQ("a b c", task.Command());
  EXPECT_EQ("a  b\r\n c", task.Parameter());
}

TEST_F(ScheduleReadingTest, EmptyTaskTagResetsTheTextsAndAStrayEndTagUsesThem) {
  // The line checked at the end is written at debug level.
  manager.SetLogLevel(llDebug);
  // <task name='b'/> makes no task itself, but it does name the pending one "b" and reset its
  // other texts. The stray </task> then turns them into the second task, with an empty command and
  // "*" for the minute.
  Read("<zarntab><task name='a'><command>x</command><minute>5</minute></task>"
       "<task name='b'/></task></zarntab>");
  ASSERT_EQ(2u, manager.Tasks().size());
  EXPECT_EQ("a", Task(0).Name());
  EXPECT_EQ("b", Task(1).Name());
  EXPECT_EQ("", Task(1).Command());
  EXPECT_EQ("*", Task(1).Minute());
  const Lines log = LogIn(kDefaultLogDir);
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "task [#2] element found."));
}

TEST_F(ScheduleReadingTest, TaskEndTagWithoutStartRepeatsThePendingTexts) {
  // The end tag makes the task and leaves the pending texts in place, so a second </task> makes
  // the same task again.
  Read("<zarntab><task name='a'><command>x</command><minute>5</minute></task></task>"
       "</zarntab>");
  ASSERT_EQ(2u, manager.Tasks().size());
  EXPECT_EQ("a", Task(1).Name());
  EXPECT_EQ("x", Task(1).Command());
  EXPECT_EQ("5", Task(1).Minute());
}

TEST_F(ScheduleReadingTest, TaskEndTagBeforeAnyTaskMakesATaskThatIsNeverDue) {
  // The defaults are set by the start tag. Before any <task> the fields are empty texts and not
  // "*", and an empty text sets no slot.
  const TCronTask& task = OnlyTask("</task>");
  EXPECT_EQ("", task.Name());
  EXPECT_EQ("", task.Command());
  EXPECT_EQ("", task.Minute());
  EXPECT_EQ("", task.DayOfWeek());
  EXPECT_FALSE(task.IsMinute(0));
  EXPECT_FALSE(task.IsDayOfWeek(0));
}

TEST_F(ScheduleReadingTest, EmptyRootTagCountsAndTasksOutsideTheRootAreRead) {
  // The root decides the log directory and version but does not enclose the tasks: those after an
  // empty or closed root still count. Each root found writes its own line, hence the count of two.
  Read("<zarntab/><task><command>a</command></task>"
       "<zarntab></zarntab><task><command>b</command></task>");
  ASSERT_EQ(2u, manager.Tasks().size());
  EXPECT_EQ("a", Task(0).Command());
  EXPECT_EQ("b", Task(1).Command());
  const Lines log = LogIn(kDefaultLogDir);
  EXPECT_EQ(2, std::count(log.begin(), log.end(),
                          "zarntab element found. ver.1.1 LogDir=C:\\zarn\\log\\"));
}

TEST_F(ScheduleReadingTest, ByteOrderMarkBeforeTheDeclarationIsIgnored) {
  // The example opens with blanks, so the mark here is followed by white space before the
  // declaration, and both must be passed over.
  Read("\xEF\xBB\xBF" + std::string(kExample));
  EXPECT_EQ(2u, manager.Tasks().size());
  EXPECT_EQ("UTF-8", manager.Encoding());
}

TEST_F(ScheduleReadingTest, NameComesFromTheChildInVersionOneZeroOnly) {
  const std::string tasks =
      "<task name='attribute'><name>child</name><command>run.exe</command></task>"
      "<task name='attribute'><command>run.exe</command></task>";
  // In version 1.0 the name attribute is ignored: the first task takes its <name> child, and the
  // second, which has none, falls back to its command.
  Read("<zarntab version='1.0'>" + tasks + "</zarntab>");
  ASSERT_EQ(2u, manager.Tasks().size());
  EXPECT_EQ("child", Task(0).Name());
  EXPECT_EQ("run.exe", Task(1).Name());

  // A version the tests know nothing else about is read like 1.1, with the name from the
  // attribute.
  Read("<zarntab version='2.0'>" + tasks + "</zarntab>");
  ASSERT_EQ(2u, manager.Tasks().size());
  EXPECT_EQ("attribute", Task(0).Name());
  EXPECT_EQ("2.0", manager.FormatVersion());
}

TEST_F(ScheduleReadingTest, VersionDefaultsWhenMissingOrEmptyAndIsClearedByEveryReading) {
  Read("<zarntab version=''/>");
  EXPECT_EQ("1.1", manager.FormatVersion());
  Read("<zarntab version='1.0'/>");
  EXPECT_EQ("1.0", manager.FormatVersion());
  // Without a root nothing sets the version, so the empty text shows that the old "1.0" was
  // cleared at the start and not kept.
  Read("no element here");
  EXPECT_EQ("", manager.FormatVersion());
}

TEST_F(ScheduleReadingTest, StartLineGoesToTheOldLogDirectoryAndTheRestToTheNewOne) {
  manager.SetLogDir("E:\\old");
  Read("<zarntab logdir='D:\\new\\'><task><command>a</command></task></zarntab>");
  EXPECT_EQ(Lines{"C:\\data\\zarntab.xml parse start."}, LogIn("E:\\old\\"));
  EXPECT_EQ(3u, LogIn("D:\\new\\").size());

  // A root without logdir brings the default directory back.
  Read("<zarntab/>");
  EXPECT_EQ("", manager.LogDirText());
  EXPECT_EQ((Lines{"zarntab element found. ver.1.1 LogDir=C:\\zarn\\log\\",
                   "C:\\data\\zarntab.xml parse end."}),
            LogIn(kDefaultLogDir));
}

TEST_F(ScheduleReadingTest, FailedReadingLeavesTheLogDirectoryAsItWas) {
  manager.SetLogDir("E:\\old");
  system.unwritable.insert("Z:\\");
  EXPECT_EQ("Access is denied", ReadError("<zarntab logdir='Z:\\'/>"));
  EXPECT_EQ("E:\\old", manager.LogDirText());

  // The corrected file reads, its start line in the directory before.
  Read("<zarntab logdir='D:\\new'><task><command>a</command></task></zarntab>");
  EXPECT_EQ(1u, manager.Tasks().size());
  EXPECT_EQ("D:\\new", manager.LogDirText());
  EXPECT_EQ(2u, LogIn("E:\\old\\").size());
}

TEST_F(ScheduleReadingTest, MistypedCommentOrStrayDeclarationLosesNoTask) {
  // Both mistakes have to end at their own ">". Waiting for a proper comment end would lose the
  // first task, and pairing the lone quote would swallow everything after it, the second task
  // included.
  Read("<zarntab><!- first task -><task><command>a</command></task>"
       "<!x'><task><command>b</command></task></zarntab>");
  ASSERT_EQ(2u, manager.Tasks().size());
  EXPECT_EQ("a", Task(0).Command());
  EXPECT_EQ("b", Task(1).Command());
}

// Every slot of a field set, as the slot dump writes it for "*".
std::string AllSlotsSet(const std::string& task, const std::string& label, int low, int high) {
  // For label "arDayOfWeek:", 0 and 6 this gives the task name, a tab, the label and "0:Y 1:Y" up
  // to "6:Y", with a space after the last one too.
  std::string line = task + "\t" + label;
  for (int value = low; value <= high; ++value) line += std::to_string(value) + ":Y ";
  return line;
}

TEST_F(ScheduleReadingTest, DebugLevelAddsPartTaskContentAndSlotLines) {
  const std::string document =
      "<zarntab><task name='a'><command>x</command></task><!-- end --></zarntab>";
  Read(document);
  EXPECT_EQ((Lines{"C:\\data\\zarntab.xml parse start.",
                   "zarntab element found. ver.1.1 LogDir=C:\\zarn\\log\\",
                   "task:a loaded. command:x parameter: defaultdir: minute:* hour:* "
                   "dayofmonth:* month:* dayofweek:*",
                   "C:\\data\\zarntab.xml parse end."}),
            LogIn(kDefaultLogDir));

  // Starts the log afresh, so the second list holds the lines of the debug reading alone.
  system.files.clear();
  manager.SetLogLevel(llDebug);
  Read(document);
  // The loop is counted once for each tag, text and comment, which makes eight for this document.
  // A line about a part follows the number of its loop, and the slot lines come before the task's
  // loaded line, with the day of month ahead of the hour.
  EXPECT_EQ((Lines{"C:\\data\\zarntab.xml parse start.",
                   "parse loop #1",
                   "zarntab element found. ver.1.1 LogDir=C:\\zarn\\log\\",
                   "parse loop #2",
                   "task [#1] element found.",
                   "parse loop #3",
                   "parse loop #4",
                   "element->content command->x",
                   "parse loop #5",
                   "parse loop #6",
                   AllSlotsSet("a", "arMinute:", 0, 59),
                   AllSlotsSet("a", "arDayOfMonth:", 1, 31),
                   AllSlotsSet("a", "arHour:", 0, 23),
                   AllSlotsSet("a", "arMonth:", 1, 12),
                   AllSlotsSet("a", "arDayOfWeek:", 0, 6),
                   "task:a loaded. command:x parameter: defaultdir: minute:* hour:* "
                   "dayofmonth:* month:* dayofweek:*",
                   "parse loop #7",
                   "parse loop #8",
                   "C:\\data\\zarntab.xml parse end."}),
            LogIn(kDefaultLogDir));
}

TEST_F(ScheduleReadingTest, DocumentWithoutElementsGivesNoTaskAndNoError) {
  // A missing root is an error only once some other element turns up. With no element at all the
  // reading ends normally, and the end line proves it got there.
  for (const std::string& content : {""s, "just text"s, "<!-- only a comment -->"s}) {
    Read(content);
    EXPECT_TRUE(manager.Tasks().empty()) << content;
    EXPECT_EQ("C:\\data\\zarntab.xml parse end.", LogIn(kDefaultLogDir).back()) << content;
  }
}

TEST_F(ScheduleReadingTest, FileThatCannotBeOpenedReadsAsEmpty) {
  Read("<zarntab/>");
  system.unreadable.insert(kPath);
  // Called directly because the file is already stored; only opening it fails now.
  manager.ParseFile(kPath);
  EXPECT_TRUE(manager.Tasks().empty());
  EXPECT_EQ("C:\\data\\zarntab.xml parse end.", LogIn(kDefaultLogDir).back());
}

TEST_F(ScheduleReadingTest, BigEndianUtf16EndsAtItsFirstZeroByte) {
  std::string bigEndian = "\xFE\xFF"s;
  // The s suffix matters: without it "\0" would be an empty C string and no zero byte would be
  // added. Here the zero comes before each character, so the text ends right after the byte order
  // mark and has no element to complain about.
  for (char c : std::string(kExample)) bigEndian += "\0"s + c;
  EXPECT_EQ("", ReadError(bigEndian));
  EXPECT_TRUE(manager.Tasks().empty());
}

std::string LittleEndianUtf16(const std::string& ascii) {
  std::string bytes = "\xFF\xFE"s;
  // The zero follows the character here, so the first "<" is still read before the text ends.
  for (char c : ascii) bytes += c + "\0"s;
  return bytes;
}

struct RootlessDocument {
  const char* title;
  std::string content;
};

std::ostream& operator<<(std::ostream& out, const RootlessDocument& d) { return out << d.title; }

class ScheduleRootMissingTest : public ScheduleReadingTest,
                               public ::testing::WithParamInterface<RootlessDocument> {};

TEST_P(ScheduleRootMissingTest, FailsWithTheMessageAndKeepsNoTask) {
  // Leaves one task behind, so that the empty list at the end proves the failed reading dropped
  // it.
  Read("<zarntab></task></zarntab>");
  ASSERT_EQ(1u, manager.Tasks().size());

  // The message reaches the caller in the ANSI code page, so the expected wide text is converted
  // the same way.
  EXPECT_EQ(system.WideToAnsi(u"設定ファイル( C:\\data\\zarntab.xml )のパース中にエラーが発生しま"
                              u"した。zarntab-xmlとして正しくありません。zarntab要素が見つかり"
                              u"ませんでした。"),
            ReadError(GetParam().content));
  EXPECT_TRUE(manager.Tasks().empty());
  const Lines log = LogIn(kDefaultLogDir);
  EXPECT_EQ(1, std::count(log.begin(), log.end(), "C:\\data\\zarntab.xml parse end."))
      << "only the first reading ended";
}

// A <zarntab/> later in the file does not help once another element has come first. The third case
// shows that tasks already made by stray end tags are dropped too. The UTF-16 one fails, where its
// big-endian counterpart reads as empty, because its "<" stands before the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Documents, ScheduleRootMissingTest,
    ::testing::Values(RootlessDocument{"task first", "<task/><zarntab/>"},
                      RootlessDocument{"root in other case", "<Zarntab/>"},
                      RootlessDocument{"tasks made before the other element",
                                       "</task></task><other/><zarntab/>"},
                      RootlessDocument{"little-endian UTF-16",
                                       LittleEndianUtf16("<?xml version='1.0' encoding='UTF-16'?>"
                                                         "<zarntab/>")}));

TEST_F(ScheduleReadingTest, FailedReadingRecordsNoTimeStampAndSendsNoMessage) {
  // Stored directly, not through Read, because SetFileName has to do the first reading itself. The
  // file has a time stamp of 45000, so a value of 0 shows it was not taken over.
  system.PutFile(kPath, "<task/>", 45000.0);
  EXPECT_THROW(manager.SetFileName(kPath), Exception);
  EXPECT_EQ(0.0, manager.FileTimeStamp());
  EXPECT_TRUE(system.ownerMessages.empty());
}

class ScheduleLogFailureTest : public ScheduleReadingTest,
                              public ::testing::WithParamInterface<const char*> {};

// The lines go to the log in blocks; a reading whose lines cannot be written
// ends with the error and leaves no task, whichever line it was.
TEST_P(ScheduleLogFailureTest, EndsTheReadingWithTheError) {
  // Needed for the loop, element and slot lines among the parameters, which are not written at the
  // default level.
  manager.SetLogLevel(llDebug);
  system.failingLine = GetParam();
  EXPECT_EQ("disk full", ReadError("<zarntab><task name='first'><command>a</command></task>"
                                   "<task name='second'><command>b</command></task></zarntab>"));
  EXPECT_TRUE(manager.Tasks().empty());
  const Lines log = LogIn(kDefaultLogDir);
  EXPECT_EQ(log.end(), std::find(log.begin(), log.end(), "C:\\data\\zarntab.xml parse end."));
}

// The carriage return ends the number, so "#7" cannot also match a longer one. Loop 12 is the
// closing root tag: the root, five parts for each of the two tasks, and the end. The lines range
// from the first of the reading to its last, so the error must come through from any point.
INSTANTIATE_TEST_SUITE_P(Lines, ScheduleLogFailureTest,
                         ::testing::Values(" parse start.", "parse loop #7\r", "parse loop #12\r",
                                           " parse end.", "zarntab element found.",
                                           "task [#2] element found.",
                                           "element->content command->b", "second\tarMinute:",
                                           "task:second loaded."));

// A long reading writes its lines as it goes, and stops at the first block
// that cannot be written rather than reading on.
TEST_F(ScheduleReadingTest, LongReadingStopsAtTheFirstBlockThatCannotBeWritten) {
  std::string document = "<zarntab>";
  // Enough tasks to need many blocks, so that a failure near the start can be told from one at the
  // very end.
  for (int i = 0; i < 3000; ++i) {
    document += "<task name='t" + std::to_string(i) + "'><command>c.bat</command></task>";
  }
  document += "</zarntab>";
  // " loaded." is part of the text so that it matches task t20 and not t200 or t2000.
  system.failingLine = "task:t20 loaded.";
  EXPECT_EQ("disk full", ReadError(document));
  EXPECT_TRUE(manager.Tasks().empty());
  // The refused block is the one with t20. If it also held t2999, the whole file would have been
  // read before anything was written.
  EXPECT_EQ(std::string::npos, system.refused.find("task:t2999 loaded.")) << "read on past the failure";
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// The task list's note tells a task's own places; the rest is the file's.
TEST_F(ScheduleReadingTest, NotesTellTheTaskElementTheyStandIn) {
  Read(
      "<zarntab>\n<task name='a'><command>a&x;</command></task>\n"
      "<task name='b'><command>b</commnd></task>\n</zarntab> tail");
  ASSERT_EQ(2u, manager.Tasks().size());
  std::vector<std::pair<int, int>> placesAndTasks;
  for (const TReadingNote& note : manager.ReadingNotes())
    placesAndTasks.emplace_back(note.line, note.task);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 0}, {3, 1}, {3, 1}, {4, -1}}), placesAndTasks);
}

}  // namespace
}  // namespace zarn
