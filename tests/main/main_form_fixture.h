#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/error_box.h"
#include "platform/local_clock.h"
#include "tests/platform/dialog_answer_fixture.h"
#include "tests/platform/moved_clock_fixture.h"
#include "tests/platform/temp_folder_fixture.h"
#include "ui/main.h"

namespace zarn::maintest {

// One task of a test schedule; the command defaults to the echo program.
struct TTaskSpec {
  std::string name;
  std::string parameter = "ran";
  std::string minute = "*";
};

// A main window on the test display, made with a command line, its settings
// file beside the test executable removed first, error boxes captured, a
// folder for schedules and a file for what launched programs were given.
class MainFormTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates and shows the window; FormShow handles parameters.
  TMainForm& Open(std::vector<std::string> parameters = {});
  // Destroys the window: FormDestroy writes the settings.
  void Close();
  TMainForm& Form() { return *FForm; }

  // Writes a schedule file of the tasks into the test folder.
  std::string Schedule(const std::string& name, const std::vector<TTaskSpec>& tasks);
  // Today's log lines written since the window was opened.
  std::vector<std::string> NewLogLines() const;
  // Waits for launched programs to have written count lines and returns them.
  std::vector<std::string> EchoLines(size_t count) const;
  // The settings file's text, blank lines between sections removed.
  std::string SettingsText() const;
  void WriteSettings(const std::string& text) const;

  // The registry key the window's logon entries go to in these tests.
  static std::wstring LogonRunKeyPath();

  // Runs a menu item as a click on it does.
  void Choose(const TMenuItem* item);
  // Dispatches waiting messages as the program's loop does: a dialog's keys
  // and the window's shortcuts first.
  void PumpKeys();
  // A key with modifiers (FCONTROL, FSHIFT) pressed on the focused window,
  // or on target, through the program's loop.
  void Press(WORD key, BYTE modifiers = 0, HWND target = nullptr);
  std::string Title() const;

  // Messages shown in the error box; captured from the fixture's making on.
  std::vector<std::string> errorBoxes;
  wintest::TempFolder folder;
  std::string echoFile;
  std::string echoProgram;

 private:
  THookInstall<TErrorBoxSignature> FErrorBoxCapture =
      InstallHook(ErrorBoxHook(), [this](const std::string& message) { errorBoxes.push_back(message); });
  std::unique_ptr<TMainForm> FForm;
  std::string FLogFile;
  size_t FLogSizeAtOpen = 0;
};

// While it lives, the next file-open dialog of this thread gets typed as
// its file name and is confirmed.
wintest::TDialogAnswer AnswerOpenDialog(const std::string& typed);
// Dispatches every message waiting for this thread.
void Pump();
// The ANSI text of a wide literal.
std::string Ansi(const wchar_t* text);
// The local clock at `second` of its minute, running on in real time: a
// test needs no wait for the clock's seconds.
using TClockAtSecond = wintest::MovedClock;
// The hidden window that the manager's timer ticks through: the one window
// of the timers' class.
HWND TimerWindow();
// Splits text into lines at CR LF or LF.
std::vector<std::string> Lines(const std::string& text);

// Maps ".txt" and ".htm" to the echo program while it lives.
class EchoAssociations {
 public:
  explicit EchoAssociations(const std::string& program);
  ~EchoAssociations();
  EchoAssociations(const EchoAssociations&) = delete;
  EchoAssociations& operator=(const EchoAssociations&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> FSaved;
};

}  // namespace zarn::maintest
