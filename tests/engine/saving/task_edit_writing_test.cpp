// Saving an edit writes only what changed, in the file's own encoding and
// layout: every case compares the whole new file byte for byte and reads the
// task back.
#include "engine/saving/task_edit_writing.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/format.h"
#include "engine/task_values.h"
#include "native/cp932.h"
#include "tests/fakes/encoded_schedules.h"
#include "tests/fakes/task_edit_fixture.h"

namespace zarn {
namespace {

using testing::EncodedSchedule;
using testing::EncodedSchedules;
using testing::ExpectSameTexts;
using Kind = TaskEditKind;

// Error messages come in code page 932, and so do the bytes saved to a file that declares no
// encoding; the expected texts are written here in UTF-8 and converted.
std::string Sjis(const std::string& utf8) { return Utf8ToCp932(utf8); }

// UTF-8 text as iconv writes it in an encoding: the saved bytes are compared
// with what an independent converter makes.
std::string Iconv(const char* encoding, const std::string& utf8) {
  // iconv_open takes the target encoding first and the source second.
  const iconv_t converter = iconv_open(encoding, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no iconv");
  // Four bytes of room for each input byte, and 16 more, leave space for the escape sequences of
  // ISO-2022-JP: one three-byte kana may become two bytes with three of escape on either side, 8
  // in all.
  std::string out(utf8.size() * 4 + 16, '\0');
  // iconv wants a pointer to non-const input but only moves that pointer along; the string itself
  // is not written to.
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  // The second call, with no input, writes what the encoding needs to return to its initial state.
  // Without it, ISO-2022-JP text ending in a Japanese character would lack the escape back to
  // ASCII, and the tag after it would be misread.
  const bool converted = iconv(converter, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
                         iconv(converter, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
  // Closed before the result is looked at, so that the throw below does not leak the converter.
  iconv_close(converter);
  if (!converted) throw std::runtime_error("iconv failed");
  // outLeft counts the bytes not used, so this cuts the buffer down to what both calls wrote.
  out.resize(out.size() - outLeft);
  return out;
}

// The iconv name of each encoded schedule's encoding.
const char* IconvName(const EncodedSchedule& schedule) {
  // Copied into a string so that == compares characters and not pointers. The pointer returned is
  // the schedule's own or a literal, never one into this local copy.
  const std::string name = schedule.encoding;
  return name == "UTF-8" || name == "ISO-2022-JP" || name == "EUC-JP" ? schedule.encoding : "CP932";
}

// Builds the expected file from the old one by exchanging the bytes from start up to, but not
// including, end. Equal offsets insert, and an empty replacement deletes.
std::string Replaced(const std::string& text, size_t start, size_t end, const std::string& with) {
  return text.substr(0, start) + with + text.substr(end);
}

// --- One schedule in four encodings ---

class SavingInEachEncoding : public testing::TaskEditFixture,
                             public ::testing::WithParamInterface<EncodedSchedule> {
 protected:
  void SetUp() override { Open(GetParam().bytes); }
  // Converts a piece on its own. In ISO-2022-JP the result starts and ends in ASCII, so it can be
  // put between tags of the old file as it is.
  std::string Encoded(const std::string& utf8) { return Iconv(IconvName(GetParam()), utf8); }
};

// Both offsets are found in the file as it was before the save, so any byte changed outside the
// parameter's content makes the comparison fail.
TEST_P(SavingInEachEncoding, ChangedValueReplacesOnlyItsElementsContent) {
  const std::string before = File();
  TTaskTexts typed = Shown(0);
  typed.parameter = "/新しい & <予定>";

  EXPECT_EQ(0u, Save(Kind::ekChange, 0, typed));

  const size_t start = before.find("<parameter>") + 11;
  const size_t end = before.find("</parameter>");
  EXPECT_EQ(Replaced(before, start, end, Encoded("/新しい &amp; &lt;予定&gt;")), File());
  ASSERT_EQ(1u, manager.Tasks().size());
  ExpectSameTexts(typed, Shown(0));
}

// The index passed for an add is 0, yet the task lands at 1, after the one already there, and that
// new place is what the save returns.
TEST_P(SavingInEachEncoding, NewTaskFollowsTheLastWithItsIndentation) {
  const std::string before = File();
  TTaskTexts typed;
  typed.name = "週次の集計";
  typed.command = "C:\\ツール\\集計.bat";
  typed.minute = "30";
  typed.hour = "9";
  // A schedule field of "*" is what a missing element reads as, so these three get no element in
  // the expected text, and neither does the parameter left empty.
  typed.dayOfMonth = typed.month = typed.dayOfWeek = "*";

  EXPECT_EQ(1u, Save(Kind::ekAdd, 0, typed));

  // The new lines go in right before the root's end tag, after the line break that closes the last
  // task, so nothing already in the file moves except that end tag.
  const size_t rootEnd = before.find("</zarntab>");
  const std::string task = Encoded(
      " <task name=\"週次の集計\">\n"
      "  <command>C:\\ツール\\集計.bat</command>\n"
      "  <minute>30</minute>\n"
      "  <hour>9</hour>\n"
      " </task>\n");
  EXPECT_EQ(Replaced(before, rootEnd, rootEnd, task), File());
  ASSERT_EQ(2u, manager.Tasks().size());
  ExpectSameTexts(typed, Shown(1));
}

TEST_P(SavingInEachEncoding, DeletedTaskGoesWithItsLines) {
  const std::string before = File();

  // A delete leaves no task to point at, so no index comes back.
  EXPECT_EQ(std::nullopt, Save(Kind::ekDelete, 0));

  // The range starts at the blank that indents the task and ends after the line break behind its
  // end tag; " </task>" and the line break make the 9. Whole lines go, and no empty one stays
  // behind.
  const size_t start = before.find(" <task");
  const size_t end = before.find(" </task>\n") + 9;
  EXPECT_EQ(Replaced(before, start, end, ""), File());
  EXPECT_TRUE(manager.Tasks().empty());
}

// A user-defined character (0xF040) has no JIS form; UTF-8 and the code page
// itself hold it. The refusal names the value it is in, whichever value, as
// the dialog names it.
TEST_P(SavingInEachEncoding, CharacterWithoutAFormInTheEncodingIsRefused) {
  // Decides which half of the loop a schedule takes: encodings that hold the character must save
  // it and read it back, the two JIS ones must refuse it.
  const std::string name = GetParam().encoding;
  const bool holdsIt = name != "ISO-2022-JP" && name != "EUC-JP";
  const struct {
    TTaskValue value;
    const char* label;
  } cases[] = {{tvName, "名前"}, {tvCommand, "コマンド"}, {tvShow, "起動時の表示"}, {tvWake, "スリープ解除"}};
  // The passes share one open file. Where the character can be held, each save builds on the one
  // before, so the file and the shown texts are taken afresh at the start of every pass.
  for (const auto& c : cases) {
    const std::string before = File();
    TTaskTexts typed = Shown(0);
    TaskValueText(typed, c.value) = "run\uE000";  // 0xF040 in the code page

    const std::string error = SaveError(Kind::ekChange, 0, typed);

    if (holdsIt) {
      EXPECT_EQ("", error) << c.label;
      ExpectSameTexts(typed, Shown(0));
      continue;
    }
    // The task is named by the text typed, not by the name in the file: in the pass for the name,
    // the message therefore has the refused character twice, once in the task's name and once as
    // the character itself.
    const std::string expected = Format(
        Sjis("タスク「%s」の%sの文字「%s」は、設定ファイル( %s )の文字コード %s では保存できません。").c_str(),
        Sjis(typed.name).c_str(), Sjis(c.label).c_str(), "\xF0\x40", kPath, name.c_str());
    EXPECT_EQ(expected, error) << c.label;
    EXPECT_EQ(before, File());
    // No backup shows that the refusal comes before the file's replacement begins.
    EXPECT_EQ(0u, system.files.count(kBackup));
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, SavingInEachEncoding, ::testing::ValuesIn(EncodedSchedules()));

// --- How a value is written ---

struct MarkupCase {
  const char* title;
  TTaskValue value;
  std::string typed;  // UTF-8
  // The element's content as it should stand in the file, markup included; given in UTF-8 and
  // converted to code page 932 before comparing.
  std::string written;
  // What the task then holds, when it is not what was typed.
  const char* shown = nullptr;
};

// Lets a failing case be reported by its title; without an operator like this, GoogleTest prints
// the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const MarkupCase& c) { return out << c.title; }

class ValueMarkup : public testing::TaskEditFixture, public ::testing::WithParamInterface<MarkupCase> {};

// Declares no encoding, so saved text is expected in code page 932. The tests find their place by
// searching for 'plain', -x and 0 in their markup, so each of these must stay in the document
// exactly once.
constexpr const char* kPlainTask =
    "<zarntab>\n"
    "  <task name='plain'>\n"
    "    <command>run.bat</command>\n"
    "    <parameter>-x</parameter>\n"
    "    <minute>0</minute>\n"
    "  </task>\n"
    "</zarntab>\n";

TEST_P(ValueMarkup, ReadsBackAsTyped) {
  Open(kPlainTask);
  const MarkupCase& c = GetParam();
  TTaskTexts typed = Shown(0);
  TaskValueText(typed, c.value) = c.typed;

  Save(Kind::ekChange, 0, typed);

  const std::string element = TaskValueElement(c.value);
  // The value in kPlainTask that the case replaces. Only the minute and the parameter are provided
  // for: a case for another value needs its old text here, or the search below finds nothing and
  // replace throws.
  const std::string old = c.value == tvMinute ? "0" : "-x";
  const std::string before = "<" + element + ">" + old + "</" + element + ">";
  std::string expected = kPlainTask;
  expected.replace(expected.find(before), before.size(),
                   "<" + element + ">" + Sjis(c.written) + "</" + element + ">");
  EXPECT_EQ(expected, File());
  // Set only after the save, so that the file is tested with what was typed and the reading with
  // what the task keeps: " 5,10 " goes in, "5,10" comes back.
  if (c.shown != nullptr) TaskValueText(typed, c.value) = c.shown;
  ExpectSameTexts(typed, Shown(0));
}

// Plain text with single inner blanks is escaped, with quotes left alone. Blanks at either end,
// runs of blanks, tabs and line breaks call for a CDATA section, where & and < stand unescaped. A
// parameter may be an empty element, since it reads back as empty.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueMarkup,
    ::testing::Values(
        MarkupCase{"Escaped", tvParameter, "a&b<c>d", "a&amp;b&lt;c&gt;d"},
        MarkupCase{"QuotesKept", tvParameter, "say \"hi\" 'x'", "say \"hi\" 'x'"},
        MarkupCase{"CDataEndEscaped", tvParameter, "x]]>y", "x]]&gt;y"},
        MarkupCase{"LeadingBlank", tvParameter, " lead", "<![CDATA[ lead]]>"},
        MarkupCase{"TrailingBlank", tvParameter, "trail ", "<![CDATA[trail ]]>"},
        MarkupCase{"RunOfBlanks", tvParameter, "two  spaces", "<![CDATA[two  spaces]]>"},
        MarkupCase{"Tab", tvParameter, "tab\there", "<![CDATA[tab\there]]>"},
        MarkupCase{"LineBreak", tvParameter, "line\r\nbreak", "<![CDATA[line\r\nbreak]]>"},
        MarkupCase{"MarkupInCData", tvParameter, " <a&b> ", "<![CDATA[ <a&b> ]]>"},
        MarkupCase{"JapaneseInCData", tvParameter, "全角　と 空白  ", "<![CDATA[全角　と 空白  ]]>"},
        MarkupCase{"EmptyParameter", tvParameter, "", ""},
        // An empty element reads as "*": only a CDATA section keeps it empty.
        MarkupCase{"EmptyMinute", tvMinute, "", "<![CDATA[]]>"},
        // The task keeps a schedule field without its outer blanks.
        MarkupCase{"MinuteTrimmed", tvMinute, " 5,10 ", "5,10", "5,10"}));

class RefusedValue : public testing::TaskEditFixture {};

TEST_F(RefusedValue, CDataEndInAValueThatNeedsCData) {
  Open(kPlainTask);
  TTaskTexts typed = Shown(0);
  // The outer blanks call for a CDATA section, but the "]]>" inside would end that section early.
  // Either alone can be saved, as the cases above show; together they are refused.
  typed.parameter = " x]]>y ";

  const std::string error = SaveError(Kind::ekChange, 0, typed);

  EXPECT_EQ(Format(Sjis("タスク「%s」の%sは、前後や続けての空白・タブ・改行と「]]>」を両方含むため、"
                        "そのままでは保存できません。")
                       .c_str(),
                   "plain", Sjis("パラメータ").c_str()),
            error);
  EXPECT_EQ(kPlainTask, File());
}

struct NameCase {
  const char* title;
  std::string typed;
  std::string written;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.title; }

class NameAttribute : public testing::TaskEditFixture, public ::testing::WithParamInterface<NameCase> {};

// The attribute keeps its quote; the reader turns tabs and line breaks into
// spaces unless they are references.
TEST_P(NameAttribute, ReadsBackAsTyped) {
  Open(kPlainTask);
  TTaskTexts typed = Shown(0);
  typed.name = GetParam().typed;

  Save(Kind::ekChange, 0, typed);

  std::string expected = kPlainTask;
  // The 7 covers the name's five letters and both quotes. The single quotes are put back around
  // the new value, since a save must not change the quoting.
  expected.replace(expected.find("'plain'"), 7, "'" + GetParam().written + "'");
  EXPECT_EQ(expected, File());
  ExpectSameTexts(typed, Shown(0));
}

// Both kinds of quote become references, whichever one encloses the attribute. Tabs and line
// breaks become numeric references, &#9; for a tab, while blanks stay as typed, even doubled or at
// the ends.
INSTANTIATE_TEST_SUITE_P(
    Names, NameAttribute,
    ::testing::Values(NameCase{"QuotesAndMarkup", "a\"b'c<d>&e", "a&quot;b&apos;c&lt;d&gt;&amp;e"},
                      NameCase{"Tab", "tab\tname", "tab&#9;name"},
                      NameCase{"LineBreaks", "two\r\nlines", "two&#13;&#10;lines"},
                      NameCase{"OuterAndInnerBlanks", " padded  name ", " padded  name "}));

// --- Where new lines go, in the file's own layout ---

struct LayoutCase {
  const char* title;
  std::string document;
  Kind kind;
  // The task to change or delete. The cases that add a task pass 0, and the new task still goes
  // last.
  size_t index;
  // Applied to the shown texts for a change and to empty ones for an add; for a delete it has
  // nothing to do but must still be callable.
  std::function<void(TTaskTexts&)> edit;
  std::string expected;
  // The name the task then shows, when it is not the one typed.
  const char* shownName = nullptr;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.title; }

class FileLayout : public testing::TaskEditFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FileLayout, OnlyTheEditChangesBytes) {
  const LayoutCase& c = GetParam();
  Open(c.document);
  const size_t count = manager.Tasks().size();
  TTaskTexts typed = c.kind == Kind::ekAdd ? TTaskTexts{} : Shown(c.index);
  // Fields left at "*" get no element. Left empty, they would not mean "*": an empty minute is
  // written as an empty CDATA section.
  if (c.kind == Kind::ekAdd) typed.minute = typed.hour = typed.dayOfMonth = typed.month = typed.dayOfWeek = "*";
  c.edit(typed);

  const auto index = Save(c.kind, c.index, typed);

  EXPECT_EQ(c.expected, File());
  // With the task gone there are no texts to read back, so only the count is checked besides the
  // bytes.
  if (c.kind == Kind::ekDelete) {
    EXPECT_EQ(count - 1, manager.Tasks().size());
    return;
  }
  // Stops the test before the empty optional would be dereferenced below.
  ASSERT_TRUE(index.has_value());
  TTaskTexts shown = typed;
  if (shown.name.empty()) shown.name = shown.command;
  // A nameless task shows its command as its name. When a.bat becomes b.bat, the typed texts still
  // hold the name a.bat while the task read back shows b.bat, so the case gives the name itself.
  if (c.shownName != nullptr) shown.name = c.shownName;
  ExpectSameTexts(shown, Shown(*index));
}

// In this version the name is a child element, not an attribute. One task has it and one does not,
// so a name can be both changed and newly given.
const std::string kVersion10 =
    "<zarntab version=\"1.0\">\n"
    "  <task>\n"
    "    <name>old</name>\n"
    "    <command>a.bat</command>\n"
    "  </task>\n"
    "  <task>\n"
    "    <command>b.bat</command>\n"
    "  </task>\n"
    "</zarntab>\n";

// A byte order mark, CR LF line ends, tabs and an empty line between the tasks: each must outlast
// an edit, and new lines must take up the same line ends and tabs.
const std::string kCrLfTabsBom =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- \xE4\xBA\x88\xE5\xAE\x9A -->\r\n"
    "<zarntab>\r\n"
    "\t<task name=\"a\">\r\n"
    "\t\t<command>a.bat</command>\r\n"
    "\t\t<minute>5</minute>\r\n"
    "\t</task>\r\n"
    "\r\n"
    "\t<task name=\"b\">\r\n"
    "\t\t<command>b.bat</command>\r\n"
    "\t</task>\r\n"
    "</zarntab>\r\n";

// Spellings that would be lost if the document were written anew from its values: extra blanks in
// tags, a character reference, a comment, a CDATA section, an empty-element tag and no line break
// at the end.
const std::string kOddSpelling =
    "<?xml version='1.0'?>\n"
    "<zarntab version='1.1'>\n"
    "    <task   name = \"odd\" >\n"
    "        <command>a&#x62;c.bat</command><!-- the tool -->\n"
    "        <parameter><![CDATA[ -v  -x ]]></parameter>\n"
    "        <minute >0,30</minute >\n"
    "        <hour/>\n"
    "    </task>\n"
    "</zarntab>";

// A new name becomes a first child element in a version 1.0 file and an attribute otherwise.
// Deleting a task takes its own lines but leaves the empty line after it. A task written on one
// line keeps its start as it is: the new element gets a line of its own, and the end tag moves to
// the next.
INSTANTIATE_TEST_SUITE_P(
    Files, FileLayout,
    ::testing::Values(
        LayoutCase{"Version10NameChanged", kVersion10, Kind::ekChange, 0,
                   [](TTaskTexts& t) { t.name = "new"; },
                   "<zarntab version=\"1.0\">\n"
                   "  <task>\n"
                   "    <name>new</name>\n"
                   "    <command>a.bat</command>\n"
                   "  </task>\n"
                   "  <task>\n"
                   "    <command>b.bat</command>\n"
                   "  </task>\n"
                   "</zarntab>\n"},
        LayoutCase{"Version10NameGivenFirst", kVersion10, Kind::ekChange, 1,
                   [](TTaskTexts& t) { t.name = "named"; },
                   "<zarntab version=\"1.0\">\n"
                   "  <task>\n"
                   "    <name>old</name>\n"
                   "    <command>a.bat</command>\n"
                   "  </task>\n"
                   "  <task>\n"
                   "    <name>named</name>\n"
                   "    <command>b.bat</command>\n"
                   "  </task>\n"
                   "</zarntab>\n"},
        LayoutCase{"Version10NewTaskNamedByChild", kVersion10, Kind::ekAdd, 0,
                   [](TTaskTexts& t) {
                     t.name = "c";
                     t.command = "c.bat";
                   },
                   "<zarntab version=\"1.0\">\n"
                   "  <task>\n"
                   "    <name>old</name>\n"
                   "    <command>a.bat</command>\n"
                   "  </task>\n"
                   "  <task>\n"
                   "    <command>b.bat</command>\n"
                   "  </task>\n"
                   "  <task>\n"
                   "    <name>c</name>\n"
                   "    <command>c.bat</command>\n"
                   "  </task>\n"
                   "</zarntab>\n"},
        LayoutCase{"CrLfTabsMissingValuesInTheirPlace", kCrLfTabsBom, Kind::ekChange, 0,
                   [](TTaskTexts& t) {
                     // The missing elements go in by a fixed order, not at the end: parameter
                     // between command and minute, hour after minute, then dayofweek. Day of month
                     // and month lie between those two but are still "*", so they are not written.
                     t.parameter = "-q";
                     t.hour = "7";
                     t.dayOfWeek = "1-5";
                   },
                   "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   "<!-- \xE4\xBA\x88\xE5\xAE\x9A -->\r\n"
                   "<zarntab>\r\n"
                   "\t<task name=\"a\">\r\n"
                   "\t\t<command>a.bat</command>\r\n"
                   "\t\t<parameter>-q</parameter>\r\n"
                   "\t\t<minute>5</minute>\r\n"
                   "\t\t<hour>7</hour>\r\n"
                   "\t\t<dayofweek>1-5</dayofweek>\r\n"
                   "\t</task>\r\n"
                   "\r\n"
                   "\t<task name=\"b\">\r\n"
                   "\t\t<command>b.bat</command>\r\n"
                   "\t</task>\r\n"
                   "</zarntab>\r\n"},
        LayoutCase{"CrLfTabsNewTask", kCrLfTabsBom, Kind::ekAdd, 0,
                   [](TTaskTexts& t) {
                     t.name = "か";
                     t.command = "c.bat";
                     t.minute = "15";
                   },
                   "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   "<!-- \xE4\xBA\x88\xE5\xAE\x9A -->\r\n"
                   "<zarntab>\r\n"
                   "\t<task name=\"a\">\r\n"
                   "\t\t<command>a.bat</command>\r\n"
                   "\t\t<minute>5</minute>\r\n"
                   "\t</task>\r\n"
                   "\r\n"
                   "\t<task name=\"b\">\r\n"
                   "\t\t<command>b.bat</command>\r\n"
                   "\t</task>\r\n"
                   "\t<task name=\"\xE3\x81\x8B\">\r\n"
                   "\t\t<command>c.bat</command>\r\n"
                   "\t\t<minute>15</minute>\r\n"
                   "\t</task>\r\n"
                   "</zarntab>\r\n"},
        LayoutCase{"CrLfTabsDeleted", kCrLfTabsBom, Kind::ekDelete, 0, [](TTaskTexts&) {},
                   "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   "<!-- \xE4\xBA\x88\xE5\xAE\x9A -->\r\n"
                   "<zarntab>\r\n"
                   "\r\n"
                   "\t<task name=\"b\">\r\n"
                   "\t\t<command>b.bat</command>\r\n"
                   "\t</task>\r\n"
                   "</zarntab>\r\n"},
        LayoutCase{"OddSpellingKeptAroundTheChange", kOddSpelling, Kind::ekChange, 0,
                   [](TTaskTexts& t) {
                     // Only the content between the minute's tags changes, so the blank in both
                     // tags stays. The empty hour tag has no content to replace and is opened up
                     // into a start tag and an end tag around the 8.
                     t.minute = "15";
                     t.hour = "8";
                   },
                   "<?xml version='1.0'?>\n"
                   "<zarntab version='1.1'>\n"
                   "    <task   name = \"odd\" >\n"
                   "        <command>a&#x62;c.bat</command><!-- the tool -->\n"
                   "        <parameter><![CDATA[ -v  -x ]]></parameter>\n"
                   "        <minute >15</minute >\n"
                   "        <hour>8</hour>\n"
                   "    </task>\n"
                   "</zarntab>"},
        LayoutCase{"OneLineTaskOpensUp", "<zarntab>\n  <task name='a'><command>a.bat</command></task>\n</zarntab>\n",
                   Kind::ekChange, 0, [](TTaskTexts& t) { t.minute = "5"; },
                   "<zarntab>\n  <task name='a'><command>a.bat</command>\n    <minute>5</minute>\n  </task>\n"
                   "</zarntab>\n"},
        LayoutCase{"FirstTaskOfAnEmptyRoot", "<zarntab></zarntab>", Kind::ekAdd, 0,
                   [](TTaskTexts& t) {
                     // There is no line in the root to copy a layout from, so the new task gets CR
                     // LF and two blanks a level. The root's end tag moves to its own line, and no
                     // line break is added after it.
                     t.name = "a";
                     t.command = "a.bat";
                   },
                   "<zarntab>\r\n  <task name=\"a\">\r\n    <command>a.bat</command>\r\n  </task>\r\n</zarntab>"},
        LayoutCase{"NameGivenToATaskWithout", "<zarntab>\n <task>\n  <command>a.bat</command>\n </task>\n</zarntab>\n",
                   Kind::ekChange, 0, [](TTaskTexts& t) { t.name = "named"; },
                   "<zarntab>\n <task name=\"named\">\n  <command>a.bat</command>\n </task>\n</zarntab>\n"},
        // The name the window shows for a task without one is its command's:
        // left as shown, it follows the new command.
        LayoutCase{"NamelessTaskStaysNameless",
                   "<zarntab>\n <task>\n  <command>a.bat</command>\n </task>\n</zarntab>\n", Kind::ekChange, 0,
                   [](TTaskTexts& t) { t.command = "b.bat"; },
                   "<zarntab>\n <task>\n  <command>b.bat</command>\n </task>\n</zarntab>\n", "b.bat"}));

}  // namespace
}  // namespace zarn
