// A new schedule file reads as an empty schedule, and the first task added
// to it, or to a root written as one empty tag, goes inside the root in the
// file's own line breaks: every case compares the whole file byte for byte.
#include "engine/saving/new_schedule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/fakes/task_edit_fixture.h"

namespace zarn {
namespace {

using Kind = TaskEditKind;

class NewSchedule : public testing::TaskEditFixture {};

TEST_F(NewSchedule, IsUtf8WithItsDeclarationAVersion11RootAndNoTask) {
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<zarntab version=\"1.1\">\r\n"
      "</zarntab>\r\n",
      NewScheduleBytes());
  Open(NewScheduleBytes());
  EXPECT_TRUE(manager.Tasks().empty());
  EXPECT_EQ("UTF-8", manager.Encoding());
  EXPECT_EQ("1.1", manager.FormatVersion());
}

TTaskTexts NewTask() {
  TTaskTexts texts{"a", "a.bat", "", "", "5", "*", "*", "*", "*", "", "", "", ""};
  return texts;
}

TEST_F(NewSchedule, FirstTaskGoesInsideTheRootInCrLfLines) {
  Open(NewScheduleBytes());

  EXPECT_EQ(0u, Save(Kind::ekAdd, 0, NewTask()));

  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<zarntab version=\"1.1\">\r\n"
      "  <task name=\"a\">\r\n"
      "    <command>a.bat</command>\r\n"
      "    <minute>5</minute>\r\n"
      "  </task>\r\n"
      "</zarntab>\r\n",
      File());
  ASSERT_EQ(1u, manager.Tasks().size());
  testing::ExpectSameTexts(NewTask(), Shown(0));
  // The file as it was is kept, as every save keeps it.
  EXPECT_EQ(NewScheduleBytes(), system.files[kBackup]);
}

struct EmptyRootCase {
  const char* title;
  std::string document;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const EmptyRootCase& c) { return out << c.title; }

class EmptyRootTag : public testing::TaskEditFixture, public ::testing::WithParamInterface<EmptyRootCase> {};

TEST_P(EmptyRootTag, OpensUpAroundTheNewTask) {
  const EmptyRootCase& c = GetParam();
  Open(c.document);
  ASSERT_TRUE(manager.Tasks().empty());

  EXPECT_EQ(0u, Save(Kind::ekAdd, 0, NewTask()));

  EXPECT_EQ(c.expected, File());
  ASSERT_EQ(1u, manager.Tasks().size());
  testing::ExpectSameTexts(NewTask(), Shown(0));
}

INSTANTIATE_TEST_SUITE_P(
    Files, EmptyRootTag,
    ::testing::Values(
        // No line break in the file: CR LF, as in a new file.
        EmptyRootCase{"Alone", "<zarntab/>",
                      "<zarntab>\r\n  <task name=\"a\">\r\n    <command>a.bat</command>\r\n"
                      "    <minute>5</minute>\r\n  </task>\r\n</zarntab>"},
        EmptyRootCase{"LfLinesAttributesAndABlankKept",
                      "<?xml version='1.0' encoding='UTF-8'?>\n<zarntab version='1.1' />\n",
                      "<?xml version='1.0' encoding='UTF-8'?>\n<zarntab version='1.1' >\n"
                      "  <task name=\"a\">\n    <command>a.bat</command>\n    <minute>5</minute>\n  </task>\n"
                      "</zarntab>\n"},
        EmptyRootCase{"IndentedRootInShiftJis",
                      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n\t<zarntab/>\r\n<!-- end -->\r\n",
                      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n\t<zarntab>\r\n\t  <task name=\"a\">\r\n"
                      "\t    <command>a.bat</command>\r\n\t    <minute>5</minute>\r\n\t  </task>\r\n"
                      "\t</zarntab>\r\n<!-- end -->\r\n"},
        // Version 1.0 names a task by a child element.
        EmptyRootCase{"Version10", "<zarntab version=\"1.0\"/>\n",
                      "<zarntab version=\"1.0\">\n  <task>\n    <name>a</name>\n    <command>a.bat</command>\n"
                      "    <minute>5</minute>\n  </task>\n</zarntab>\n"}));

}  // namespace
}  // namespace zarn
