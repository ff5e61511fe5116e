/*
 * Checks what the main window passes to the programs it launches, and that a launch survives the
 * window being closed in the middle of it. The first test lets the echo program stand behind the
 * file associations and reads back what it was given; the second replaces the shell call with a
 * hook, so nothing is really started.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Utils.h"
#include "tests/main/main_form_fixture.h"

namespace zarn::maintest {

namespace {

class MainLaunchTest : public MainFormTest {};

TEST_F(MainLaunchTest, TheLogTheScheduleAndTheHelpPageOpenInTheirProgramsAsOneParameter) {
  // Has to be in place before the menu items are chosen, since the associations decide which
  // program opens the log and the help page.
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
  // The three programs run side by side and may write their lines in any order, so both lists are
  // sorted before they are compared.
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, lines);
}

TEST_F(MainLaunchTest, AWindowClosedWhileTheSelectedTaskLaunchesIsLeftAlone) {
  const std::string schedule = Schedule("close.xml", {{"one"}});
  TMainForm& form = Open({schedule});
  // Kept apart from the form because the window is gone by the time it is checked.
  const HWND window = form.Handle();
  std::vector<std::string> launched;
  {
    const auto shell = InstallHook(ShellRunHook(), [&](const std::string&, const std::string& parameters,
                                                      const std::string&, int) {
      launched.push_back(parameters);
      // The shell's own message loop delivers a close meanwhile.
      PostMessageW(window, WM_CLOSE, 0, 0);
      // Delivers the posted WM_CLOSE inside the launch, so the window is destroyed while the code
      // that asked for the launch is still on the stack.
      Pump();
      // Taken as the run's return code; the log line expected below ends in #42 for that reason.
      return 42;
    });
    Choose(form.FileExecuteCurrentTaskItem);
  }

  EXPECT_EQ(std::vector<std::string>{"ran"}, launched);
  EXPECT_FALSE(IsWindow(window));
  // The run that was under way finished with its log line.
  const std::vector<std::string> log = NewLogLines();
  EXPECT_EQ(1, std::count_if(log.begin(), log.end(), [](const std::string& line) {
              return line.ends_with("\tone\tOK, executed. return code #42.");
            }));
}

TEST(PathParameter, QuotesOnlyAPathWithASpace) {
  EXPECT_EQ("C:\\zarn\\log\\2024-05-01.log", PathParameter("C:\\zarn\\log\\2024-05-01.log"));
  EXPECT_EQ("\"C:\\Program Files\\zarn\\zarntab.xml\"", PathParameter("C:\\Program Files\\zarn\\zarntab.xml"));
  EXPECT_EQ("", PathParameter(""));
}

}  // namespace

}  // namespace zarn::maintest
