/*
 * Starts the main window with different command lines and checks which schedule is loaded, whether
 * the scheduler runs and whether the window is visible. The fixture's Open notes the log's size
 * before it shows the window, and the helpers here work on the lines added since, so the lines of
 * an earlier start do not count. Tests that go through a table of cases close the window after
 * each one. An expected error box has to be cleared, because the fixture's teardown fails on any
 * left over.
 */
#include <gtest/gtest.h>

#include "engine/format.h"
#include "tests/main/main_form_fixture.h"

namespace zarn::maintest {

namespace {

class MainCommandLineTest : public MainFormTest {};

// The messages of the log lines, without their date-time and tab.
std::vector<std::string> Messages(const std::vector<std::string>& lines) {
  std::vector<std::string> messages;
  for (const std::string& line : lines) {
    // The line is cut at its first tab, so a later tab inside the message stays. A line without a
    // tab is kept whole.
    const size_t tab = line.find('\t');
    messages.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
  }
  return messages;
}

// Counts the messages that begin with "#", such as "#2: " and a path. Tests compare it with the
// number of parameters, which shows that switches and missing files are logged as well.
size_t ParameterLines(const std::vector<std::string>& lines) {
  size_t count = 0;
  for (const std::string& message : Messages(lines)) count += message.rfind("#", 0) == 0;
  return count;
}

bool Logged(const std::vector<std::string>& lines, const std::string& message) {
  const std::vector<std::string> messages = Messages(lines);
  return std::find(messages.begin(), messages.end(), message) != messages.end();
}

TEST_F(MainCommandLineTest, EachParameterIsLoggedAndTheLastExistingFileIsOpened) {
  const std::string first = Schedule("first.xml", {{"one"}});
  const std::string second = Schedule("second.xml", {{"two"}, {"three"}});
  const std::string missing = folder / "missing.xml";
  // The folder comes last and exists, but it is not a file, and the missing path is passed over,
  // so the third parameter wins over the first.
  TMainForm& form = Open({first, missing, second, folder.Path()});

  const std::vector<std::string> lines = NewLogLines();
  EXPECT_TRUE(Logged(lines, "#1: " + first));
  EXPECT_TRUE(Logged(lines, "#2: " + missing));
  EXPECT_TRUE(Logged(lines, "#3: " + second));
  EXPECT_TRUE(Logged(lines, "#4: " + folder.Path()));
  EXPECT_EQ(second, form.ScheduleFileName());
  EXPECT_EQ(2u, form.Manager().Tasks().size());
  EXPECT_EQ(Title() + " [ " + second + " ]", form.Caption());
  EXPECT_TRUE(form.ActionZarnStart.Enabled());
  EXPECT_FALSE(form.Manager().Enabled());
  EXPECT_TRUE(form.Grid.Visible());
}

TEST_F(MainCommandLineTest, AutoStartInAnyCaseAndPlaceStartsTheOpenedFileAndAloneDoesNothing) {
  const std::string schedule = Schedule("start.xml", {{"one"}});
  const struct {
    std::vector<std::string> parameters;
    // Also the value expected for the running scheduler and its mark in the caption: with no
    // schedule opened, the switch has nothing to start.
    bool opened;
  } cases[] = {
      {{"--AUTO-START", schedule}, true},
      {{schedule, "--Auto-Start"}, true},
      {{"--auto-start"}, false},
      {{"--auto-start", folder / "missing.xml"}, false},
  };
  for (const auto& c : cases) {
    TMainForm& form = Open(c.parameters);
    EXPECT_EQ(c.opened, form.ScheduleLoaded());
    EXPECT_EQ(c.opened, form.Manager().Enabled());
    EXPECT_EQ(c.opened, form.Caption().find(Ansi(L"実行中")) != std::string::npos) << form.Caption();
    EXPECT_EQ(c.parameters.size(), ParameterLines(NewLogLines()));
    EXPECT_TRUE(Logged(NewLogLines(), "#1: " + c.parameters[0]));
    Close();
  }
}

TEST_F(MainCommandLineTest, ShowingTheWindowAgainRepeatsNothing) {
  const std::string schedule = Schedule("again.xml", {{"one"}});
  TMainForm& form = Open({schedule, "--auto-start"});
  ASSERT_TRUE(form.Manager().Enabled());
  const size_t lines = NewLogLines().size();

  // The action toggles: this call hides the visible window and the next one shows it. The number
  // of log lines must stay the same, since handling the command line again would add "#1: " and
  // the rest once more.
  form.ActionShowMainFormExecute();
  EXPECT_FALSE(IsWindowVisible(form.Handle()));
  EXPECT_TRUE(form.TrayIcon->Visible());
  form.ActionShowMainFormExecute();
  EXPECT_TRUE(IsWindowVisible(form.Handle()));
  EXPECT_EQ(lines, NewLogLines().size());
  EXPECT_TRUE(form.Manager().Enabled());
}

// "--hidden" in any case keeps the window hidden, its icon showing, and the
// rest of the command line does what it does with the window shown; the
// icon's menu shows the window without handling the command line again.
TEST_F(MainCommandLineTest, HiddenStartsInTheNotificationAreaWithOrWithoutAutoStart) {
  const std::string schedule = Schedule("hidden.xml", {{"one"}});
  const struct {
    std::vector<std::string> parameters;
    bool hidden;
    bool started;
  } cases[] = {
      {{schedule, "--hidden", "--auto-start"}, true, true},
      {{"--HIDDEN", schedule}, true, false},
      {{"--Auto-Start", schedule, "--Hidden"}, true, true},
      {{schedule, "--auto-start"}, false, true},
  };
  for (const auto& c : cases) {
    TMainForm& form = Open(c.parameters);
    EXPECT_EQ(!c.hidden, IsWindowVisible(form.Handle()) != FALSE);
    EXPECT_TRUE(form.TrayIcon->Visible());
    EXPECT_TRUE(form.ScheduleLoaded());
    EXPECT_EQ(c.started, form.Manager().Enabled());
    EXPECT_EQ(c.parameters.size(), ParameterLines(NewLogLines()));
    // The action would hide a window that is already visible, so only the hidden cases go through
    // it.
    if (c.hidden) {
      const size_t lines = NewLogLines().size();
      form.ActionShowMainFormExecute();  // the icon menu's item
      EXPECT_TRUE(IsWindowVisible(form.Handle()));
      EXPECT_EQ(lines, NewLogLines().size());
      EXPECT_EQ(c.started, form.Manager().Enabled());
    }
    Close();
  }
}

// Shown or started hidden (as at logon, where no window procedure is on the
// stack when the command line is handled), the program goes on without it.
TEST_F(MainCommandLineTest, AFileThatCannotBeReadIsReportedAndTheWindowShowsWithoutASchedule) {
  const std::string broken = folder / "broken.xml";
  // This is well-formed XML, but its root is not zarntab; that ends in an error box, not in a
  // reading by guess.
  wintest::WriteBytes(broken, "<?xml version='1.0'?><other/>");
  for (const bool hidden : {false, true}) {
    std::vector<std::string> parameters = {broken, "--auto-start"};
    if (hidden) parameters.push_back("--hidden");
    TMainForm& form = Open(parameters);
    ASSERT_EQ(1u, errorBoxes.size()) << (hidden ? "hidden" : "shown");
    // This box was expected. Left in the list, it would spoil the count of the next pass and fail
    // the teardown.
    errorBoxes.clear();
    EXPECT_EQ(!hidden, IsWindowVisible(form.Handle()) != FALSE);
    EXPECT_TRUE(form.TrayIcon->Visible());
    EXPECT_FALSE(form.ScheduleLoaded());
    EXPECT_FALSE(form.Manager().Enabled());
    EXPECT_EQ("", form.ScheduleFileName());
    EXPECT_FALSE(form.Grid.Visible());
    Close();
  }
}

}  // namespace

}  // namespace zarn::maintest
