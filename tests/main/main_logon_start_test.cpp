/*
 * Checks the menu item that starts the open schedule at logon, against the registry key set aside
 * for these tests. The window is driven through its menu and action, and Entry() reads the stored
 * command line back, so the check mark and the registry are compared independently.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/ansi_text.h"
#include "platform/logon_start.h"
#include "platform/module_path.h"
#include "tests/main/main_form_fixture.h"

namespace zarn::maintest {

namespace {

class MainLogonStartTest : public MainFormTest {
 protected:
  // The open file's entry as the registry holds it; empty when none.
  std::wstring Entry() {
    wchar_t buffer[1024] = {};
    DWORD bytes = sizeof buffer;
    // Looks the value up by the open schedule's name, so a window with a file open is needed. A
    // missing value, one that is not a string or one too long for the buffer all give the empty
    // result.
    if (RegGetValueW(HKEY_CURRENT_USER, LogonRunKeyPath().c_str(),
                     LogonValueName(Form().ScheduleFileName()).c_str(), RRF_RT_REG_SZ, nullptr, buffer,
                     &bytes) != ERROR_SUCCESS) {
      return {};
    }
    return buffer;
  }
};

TEST_F(MainLogonStartTest, TheItemNeedsAFileAndItsCheckFollowsTheRegistry) {
  TMainForm& empty = Open();
  EXPECT_FALSE(empty.ActionStartAtLogon.Enabled());
  EXPECT_NE(nullptr, empty.FileStartAtLogonItem);
  EXPECT_NE(nullptr, empty.ppmLBStartAtLogon);
  Close();

  const std::string schedule = Schedule("logon.xml", {{"one"}});
  TMainForm& form = Open({schedule});
  EXPECT_TRUE(form.ActionStartAtLogon.Enabled());
  EXPECT_FALSE(form.ActionStartAtLogon.Checked());

  Choose(form.FileStartAtLogonItem);
  EXPECT_TRUE(form.ActionStartAtLogon.Checked());
  // The whole command line is compared, so both the program and the schedule it is to open have to
  // be right.
  EXPECT_EQ(LogonCommandLine(AnsiToWide(ExecutablePath()), AnsiToWide(schedule)), Entry());

  form.ActionStartAtLogonExecute();  // the icon menu's item
  EXPECT_FALSE(form.ActionStartAtLogon.Checked());
  EXPECT_EQ(L"", Entry());
}

TEST_F(MainLogonStartTest, AStaleEntryShowsUncheckedAndCheckingReplacesIt) {
  const std::string schedule = Schedule("stale.xml", {{"one"}});
  // Written before the window opens, under the same schedule but with another program path. The
  // item showing unchecked therefore proves that the program is compared and not just the entry's
  // presence.
  SetStartAtLogon(schedule, folder / "moved\\zarn.exe", true, TLogonRunKey{HKEY_CURRENT_USER, LogonRunKeyPath()});
  TMainForm& form = Open({schedule});
  EXPECT_FALSE(form.ActionStartAtLogon.Checked());

  Choose(form.FileStartAtLogonItem);
  EXPECT_TRUE(form.ActionStartAtLogon.Checked());
  EXPECT_EQ(AnsiToWide(ExecutablePath()), ProgramOfCommandLine(Entry()));
}

}  // namespace
}  // namespace zarn::maintest
