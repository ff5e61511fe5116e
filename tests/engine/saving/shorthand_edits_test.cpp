// Every rewrite of cron's shorthand saved at once, as zarncheck --fix saves
// them: only the rewritten fields change, byte for byte, one backup of the
// file as it was.
#include "engine/saving/shorthand_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scheduler/cron_task.h"
#include "tests/fakes/task_edit_fixture.h"

namespace zarn {
namespace {

using testing::LogMessages;

struct FixCase {
  const char* title;
  std::string before;
  std::string after;
  // The tasks expected to be saved, in file order, each worded as the log has it after "saved:
  // task". The size is also the number of edits expected, so a task with nothing to rewrite must
  // not be listed.
  std::vector<std::string> savedTasks;
};

class ShorthandFix : public testing::TaskEditFixture,
                     public ::testing::WithParamInterface<FixCase> {};

TEST_P(ShorthandFix, WritesEveryRewriteAndNothingElse) {
  const FixCase& c = GetParam();
  Open(c.before);
  // A task makes one edit however many of its fields change: poll has two and weekend three, yet
  // together they give two edits. The count is asserted before saving, so a wrong list ends the
  // test with the file untouched.
  const std::vector<TTaskEdit> edits = ShorthandEdits(manager.Tasks());
  ASSERT_EQ(c.savedTasks.size(), edits.size());
  // All edits go through one call, so the backup can be compared with the original file; separate
  // saves would leave the result of the save before in it.
  manager.SaveTaskEdits(edits);

  EXPECT_EQ(c.after, File());
  EXPECT_EQ(c.before, system.files[kBackup]);
  std::vector<std::string> saved;
  for (const std::string& line : LogMessages(system.files[kLogFile])) {
    const std::size_t at = line.find(" saved: task ");
    // The searched text is 13 characters long, so the rest starts at the task's name: "poll
    // changed." for the first task. Lines without that text, such as those of the reading, are
    // passed over.
    if (at != std::string::npos) saved.push_back(line.substr(at + 13));
  }
  EXPECT_EQ(c.savedTasks, saved);
  // Read again, nothing is left to rewrite.
  EXPECT_TRUE(ShorthandEdits(manager.Tasks()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShorthandFix,
    ::testing::Values(
        FixCase{"StepsNamesAndSevenInPlace",
                "<?xml version='1.0' encoding='UTF-8'?>\r\n"
                "<zarntab>\r\n"
                "\t<!-- every five minutes -->\r\n"
                "\t<task name='poll'>\r\n"
                "\t\t<command>poll.bat</command>\r\n"
                "\t\t<minute> */5 </minute>\r\n"
                "\t\t<dayofweek>MON-FRI</dayofweek>\r\n"
                "\t</task>\r\n"
                "\t<task name='plain'><command>plain.bat</command><minute>0</minute></task>\r\n"
                "\t<task name='weekend'><command>w.bat</command><hour>0-23/6</hour>"
                "<dayofweek><![CDATA[6,7]]></dayofweek><month>jan,Jul</month></task>\r\n"
                "</zarntab>\r\n",
                "<?xml version='1.0' encoding='UTF-8'?>\r\n"
                "<zarntab>\r\n"
                "\t<!-- every five minutes -->\r\n"
                "\t<task name='poll'>\r\n"
                "\t\t<command>poll.bat</command>\r\n"
                "\t\t<minute>0,5,10,15,20,25,30,35,40,45,50,55</minute>\r\n"
                "\t\t<dayofweek>1-5</dayofweek>\r\n"
                "\t</task>\r\n"
                "\t<task name='plain'><command>plain.bat</command><minute>0</minute></task>\r\n"
                "\t<task name='weekend'><command>w.bat</command><hour>0,6,12,18</hour>"
                "<dayofweek>0,6</dayofweek><month>1,7</month></task>\r\n"
                "</zarntab>\r\n",
                {"poll changed.", "weekend changed."}},
        FixCase{"AnAtWordWritesTheFieldsItNeedsAsNewElements",
                "<?xml version='1.0' encoding='UTF-8'?>\n"
                "<zarntab>\n"
                "  <task name='weekly'>\n"
                "    <command>report.exe</command>\n"
                "    <minute>@weekly</minute>\n"
                "    <hour>*</hour>\n"
                "  </task>\n"
                "  <task name='left'>\n"
                "    <command>left.exe</command>\n"
                "    <dayofmonth>L</dayofmonth>\n"
                "  </task>\n"
                "</zarntab>\n",
                "<?xml version='1.0' encoding='UTF-8'?>\n"
                "<zarntab>\n"
                "  <task name='weekly'>\n"
                "    <command>report.exe</command>\n"
                "    <minute>0</minute>\n"
                "    <hour>0</hour>\n"
                "    <dayofweek>0</dayofweek>\n"
                "  </task>\n"
                "  <task name='left'>\n"
                "    <command>left.exe</command>\n"
                "    <dayofmonth>L</dayofmonth>\n"
                "  </task>\n"
                "</zarntab>\n",
                {"weekly changed."}}));

}  // namespace
}  // namespace zarn
