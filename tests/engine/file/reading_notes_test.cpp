/*
 * Checks the notes the schedule reader takes when a document is not well-formed and it has to
 * guess. Each case feeds a small document to the parser, scans it to the end and compares the full
 * list of notes, as text with line and column, to the expected one. A last test builds notes by
 * hand and checks the Japanese summary and the log line made from them.
 */
#include "engine/reading_notes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/file/schedule_text_decoding.h"
#include "native/cp932.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

using Notes = std::vector<std::string>;

// Each note as "line:column text (task)", in the order the reader took them.
Notes NotesOf(const std::string& document) {
  testing::FakeSystem system;
  TZarntabParser parser(system);
  parser.SetNormalize(true);
  parser.LoadFromBuffer(document);
  // The notes are gathered while scanning, so the loop has to reach the end before they are read;
  // its body has nothing to do.
  while (parser.Scan()) {
  }
  Notes notes;
  for (const TReadingNote& note : parser.PlacedNotes()) {
    notes.push_back(std::to_string(note.line) + ":" + std::to_string(note.column) + " " +
                    DescribeNote(note));
  }
  return notes;
}

struct NoteCase {
  // Also the test's name in GoogleTest, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string document;
  Notes expected;
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class ReadingNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(ReadingNotes, NotesEachGuessWithItsLineAndColumn) {
  // Compares whole lists, so a note too many or in another order fails as well.
  EXPECT_EQ(GetParam().expected, NotesOf(GetParam().document));
}

const char* const kUtf8 = "<?xml version='1.0' encoding='UTF-8'?>\n";

// Lines and columns start at 1, and CR, LF and CRLF each end one line. Columns count bytes: in the
// EUC-JP case 24 bytes of tags and one two-byte character stand before the bad byte, so it is at
// column 27. Notes come in the order they are taken, not by place: a mistyped end tag at column 26
// is noted before the element at column 16 that it leaves open. When the file ends early, that is
// noted first and then the open elements from the outermost inwards.
INSTANTIATE_TEST_SUITE_P(
    Guesses, ReadingNotes,
    ::testing::Values(
        NoteCase{
            "WellFormed",
            "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE zarntab [<!ENTITY x "
            "'y'>]>\n"
            "<!-- a schedule -->\n<zarntab logdir='a&amp;b'>\n  <task name='&#x41;'>\n"
            "    <command><![CDATA[<run>]]></command>\n    <parameter>&lt;&#233;&gt;</parameter>\n"
            "    <hour/>\n  </task>\n</zarntab>\n<?pi after?>\n",
            {}},
        NoteCase{"StartTagWithoutItsEnd",
                 "<zarntab>\n  <task name='a'\n  <command>x</command></task></zarntab>",
                 {"2:3 tag <task> has no \">\"; it ends before the next \"<\""}},
        NoteCase{"EndTagWithoutItsEnd",
                 "<zarntab><task></task</zarntab>",
                 {"1:16 tag </task> has no \">\"; it ends before the next \"<\""}},
        NoteCase{
            "MistypedEndTag",
            "<zarntab><task><command>x</comand></task></zarntab>",
            {"1:26 </comand> where </command> was expected", "1:16 <command> is never closed"}},
        NoteCase{"EndTagOutsideEveryElement",
                 "<zarntab/></task>",
                 {"1:11 </task> closes no open element"}},
        NoteCase{"TruncatedInATag",
                 "<zarntab>\r\n<task>\r\n<command>x</comm",
                 {"3:11 the file ends inside the tag </comm>", "1:1 <zarntab> is never closed",
                  "2:1 <task> is never closed", "3:1 <command> is never closed"}},
        NoteCase{
            "TruncatedInText",
            "<zarntab><task><command>C:\\x",
            {"1:29 the file ends inside the element <command>", "1:1 <zarntab> is never closed",
             "1:10 <task> is never closed", "1:16 <command> is never closed"}},
        NoteCase{"TruncatedInAStartTag",
                 "<zarntab>\r<task name='a",
                 {"2:1 the file ends inside the tag <task>", "1:1 <zarntab> is never closed"}},
        NoteCase{"TruncatedInAComment",
                 "<zarntab/>\n<!-- to do",
                 {"2:1 the file ends inside a comment"}},
        NoteCase{"TruncatedInACDataSection",
                 "<zarntab><task><command><![CDATA[x",
                 {"1:25 the file ends inside a CDATA section", "1:1 <zarntab> is never closed",
                  "1:10 <task> is never closed", "1:16 <command> is never closed"}},
        NoteCase{"TruncatedInADeclaration",
                 "<?xml version='1.0'",
                 {"1:1 the file ends inside a processing instruction"}},
        NoteCase{"TextBeforeTheRoot", "oops\n<zarntab/>", {"1:1 text outside the root element"}},
        NoteCase{"TextAfterTheRoot",
                 "<zarntab></zarntab>\n  tail",
                 {"2:3 text outside the root element"}},
        NoteCase{"ATaskAfterTheRoot",
                 "<zarntab/>\n<task><command>x</command></task>",
                 {"2:1 element <task> outside the root element"}},
        NoteCase{"UnknownEntitiesInText",
                 "<zarntab><task><command>a&nbsp;b &amp; c & d</command></task></zarntab>",
                 {"1:26 unknown entity &nbsp;, taken as written",
                  "1:42 unknown entity &, taken as written"}},
        NoteCase{"UnknownEntityInAnAttribute",
                 "<zarntab>\n<task name='a&foo;b'/></zarntab>",
                 {"2:14 unknown entity &foo;, taken as written"}},
        NoteCase{"InvalidUtf8",
                 std::string(kUtf8) + "<zarntab><task><command>caf\xC3(</command>"
                                      "<parameter>\xED\xA0\x80</parameter></task></zarntab>",
                 {"2:28 bytes invalid in UTF-8", "2:51 bytes invalid in UTF-8"}},
        NoteCase{"CutOffUtf8InAnAttribute",
                 std::string(kUtf8) + "<zarntab><task name='\xE6\x97'/></zarntab>",
                 {"2:22 bytes invalid in UTF-8"}},
        NoteCase{"InvalidEucJp",
                 "<?xml version='1.0' encoding='EUC-JP'?>\n<zarntab><task>"
                 "<command>\xA4\xA2\xA4</command></task></zarntab>",
                 {"2:27 bytes invalid in EUC-JP"}},
        NoteCase{"UnknownIso2022JpEscape",
                 "<?xml version='1.0' encoding='ISO-2022-JP'?>\n<zarntab><task>"
                 "<command>a\x1B$Zb</command></task></zarntab>",
                 {"2:26 bytes invalid in ISO-2022-JP"}},
        NoteCase{"AnsiTakesEveryByte",
                 "<zarntab><task><command>\x82\xA0\xFF</command></task></zarntab>",
                 {}}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

// The window's and the balloon's texts: the place, the guess, and how many more.
TEST(ReadingNotesText, JapaneseSummaryNamesThePlaceAndCountsTheRest) {
  testing::FakeSystem system;
  // The offset appears in none of the texts below; they show line and column.
  TReadingNote first{
      .kind = rnUnclosedElement, .offset = 0, .line = 3, .column = 5, .name = "task", .other = {}};
  // For a truncated file the name says what was cut off; "comment" is turned into the Japanese
  // word in the text below.
  TReadingNote second{
      .kind = rnTruncated, .offset = 9, .line = 9, .column = 1, .name = "comment", .other = {}};
  // The Japanese texts come in code page 932, so they are converted before the comparison.
  EXPECT_EQ(u"3行5列: <task>が閉じられていません",
            Cp932ToUtf16(NotesSummaryJapanese(system, {first})));
  // The tail counts the other places, 1 for two notes, and is left out when there is a single
  // note. The log line further down gives the total instead, 2 for the same list.
  EXPECT_EQ(u"3行5列: <task>が閉じられていません(ほか 1 か所)",
            Cp932ToUtf16(NotesSummaryJapanese(system, {first, second})));
  EXPECT_EQ(u"9行1列: ファイルがコメントの途中で終わっています",
            Cp932ToUtf16(DescribeNoteJapanese(system, second)));
  // No notes give an empty text, not a sentence about zero places.
  EXPECT_EQ("", NotesSummaryJapanese(system, {}));
  EXPECT_EQ(
      "C:\\z.xml not well-formed: 2 place(s) read by guess, the first at line 3, column 5: "
      "<task> is never closed.",
      NotesLogLine("C:\\z.xml", {first, second}));
}

}  // namespace
}  // namespace zarn
