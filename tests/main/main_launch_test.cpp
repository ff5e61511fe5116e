#include <gtest/gtest.h>

#include "main_form_fixture.h"
#include "platform/Utils.h"

namespace zarn::maintest {

namespace {

class MainLaunchTest : public MainFormTest {};

TEST_F(MainLaunchTest, TheLogTheScheduleAndTheHelpPageOpenInTheirProgramsAsOneParameter) {
  EchoAssociations associations(echoProgram);
  CreateDirectoryA((folder / "my schedules").c_str(), nullptr);
  const std::string schedule = Schedule("my schedules\\zarn tab.xml", {{"one"}});
  TMainForm& form = Open({schedule});

  Choose(form.ActionShowLog1);
  Choose(form.N3);
  Choose(form.HelpItem);
  // A path with a space is quoted, so that the program sees one file.
  const std::vector<std::string> expected = {PathParameter(form.Manager().LogFileName()), "\"" + schedule + "\"",
                                             PathParameter(GetAppDir() + "doc\\index.html")};
  std::vector<std::string> lines = EchoLines(3);
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, lines);
}

TEST(PathParameter, QuotesOnlyAPathWithASpace) {
  EXPECT_EQ("C:\\zarn\\log\\2024-05-01.log", PathParameter("C:\\zarn\\log\\2024-05-01.log"));
  EXPECT_EQ("\"C:\\Program Files\\zarn\\zarntab.xml\"", PathParameter("C:\\Program Files\\zarn\\zarntab.xml"));
  EXPECT_EQ("", PathParameter(""));
}

}  // namespace

}  // namespace zarn::maintest
