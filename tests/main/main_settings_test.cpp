/*
 * Runs the main window against real settings text: each test puts a file in place or leaves none,
 * opens the form, works its menu items or sends it session messages, and closes it. What is then
 * compared is the form's state after opening and the bytes left on disk after closing, so reading
 * and writing are checked as one round trip. The text has to be written before Open, since the
 * form takes its values from it while opening. References to a form hold only until Close; the
 * error boxes shown on the way gather in errorBoxes.
 */
#include <gtest/gtest.h>

#include "tests/main/main_form_fixture.h"
#include "ui/components/notify_icon_data.h"

namespace zarn::maintest {

namespace {

class MainSettingsTest : public MainFormTest {};

RECT BoundsOf(const TMainForm& form) { return form.Bounds(); }

TEST_F(MainSettingsTest, WithoutAFileTheWindowOpensAtTheCornerInDesignSizeAndWritesBothSectionsAtExit) {
  TMainForm& form = Open();
  const RECT bounds = BoundsOf(form);
  EXPECT_EQ(0, bounds.left);
  EXPECT_EQ(0, bounds.top);
  EXPECT_EQ(TForm::Scale(386), bounds.right - bounds.left);
  EXPECT_EQ(TForm::Scale(234), bounds.bottom - bounds.top);
  EXPECT_TRUE(form.llInfoItem->Checked());
  EXPECT_FALSE(form.llDebugItem->Checked());
  EXPECT_EQ(llInfo, form.Manager().LogLevel());
  EXPECT_TRUE(form.FileLogWriteToEventLogItem->Checked());
  EXPECT_TRUE(form.Manager().WriteToEventLog());
  EXPECT_TRUE(form.FileNotifyFailuresItem->Checked());
  EXPECT_EQ(Title(), form.Caption());
  EXPECT_EQ(Title(), form.TrayIcon->TipHelp());

  Close();
  EXPECT_EQ("[Default]\r\nLogLevel=0\r\nLogWriteToEventLogItem=1\r\nNotifyFailures=1\r\n[Position]\r\nLeft=0\r\nTop=0\r\nWidth=" +
                std::to_string(TForm::Scale(386)) + "\r\nHeight=" + std::to_string(TForm::Scale(234)) + "\r\n",
            SettingsText());
}

TEST_F(MainSettingsTest, SavedBoundsArePulledBackOnlyWhereTheyPassTheScreen) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The first case puts the left edge at the full screen width, and it comes back as 0, not as
  // screenWidth - 400. Negative edges stay. In the third the width is cut to what remains right of
  // 10, while the height of 5000 becomes the screen height less 10 although the top went to 0. In
  // the last, 0x20 is read as 32 and each text that is no number gives its default.
  const struct {
    std::string saved;
    RECT expected;  // left, top, width, height
  } cases[] = {
      {"Left=" + std::to_string(screenWidth) + "\r\nTop=20\r\nWidth=400\r\nHeight=300", {0, 20, 400, 300}},
      {"Left=-50\r\nTop=-30\r\nWidth=400\r\nHeight=300", {-50, -30, 400, 300}},
      {"Left=10\r\nTop=" + std::to_string(screenHeight) + "\r\nWidth=" + std::to_string(screenWidth) +
           "\r\nHeight=5000",
       {10, 0, screenWidth - 10, screenHeight - 10}},
      {"Left=0x20\r\nTop=nonsense\r\nWidth=\r\nHeight=12px", {32, 0, TForm::Scale(386), TForm::Scale(234)}},
  };
  for (const auto& c : cases) {
    WriteSettings("[Position]\r\n" + c.saved + "\r\n");
    const RECT bounds = BoundsOf(Open());
    EXPECT_EQ(c.expected.left, bounds.left) << c.saved;
    EXPECT_EQ(c.expected.top, bounds.top) << c.saved;
    EXPECT_EQ(c.expected.right, bounds.right - bounds.left) << c.saved;
    EXPECT_EQ(c.expected.bottom, bounds.bottom - bounds.top) << c.saved;
    Close();
  }
}

TEST_F(MainSettingsTest, TheLogLevelChecksItsItemAndAnUnknownLevelIsKeptAndWrittenBack) {
  // A level without an item, such as 7, leaves both items unchecked yet survives the round trip. A
  // text that is no number falls back to 0, the info level.
  const struct {
    const char* saved;
    bool info;
    bool debug;
    const char* written;
  } cases[] = {
      {"1", false, true, "1"},
      {"7", false, false, "7"},
      {"0x101", false, true, "1"},  // the low 8 bits
      {"debug", true, false, "0"},
  };
  for (const auto& c : cases) {
    WriteSettings(std::string("[Default]\r\nLogLevel=") + c.saved + "\r\n");
    TMainForm& form = Open();
    EXPECT_EQ(c.info, form.llInfoItem->Checked()) << c.saved;
    EXPECT_EQ(c.debug, form.llDebugItem->Checked()) << c.saved;
    Close();
    // Only the one line is looked for, because closing also writes the other keys and the
    // position.
    EXPECT_NE(std::string::npos, SettingsText().find(std::string("LogLevel=") + c.written + "\r\n")) << c.saved;
  }
}

TEST_F(MainSettingsTest, TheLevelItemsAndTheEventLogSwitchSetTheManagerAndAreSaved) {
  // The file starts with this single key so that the order at the end can tell: the key already
  // there stays first, and the missing ones are added after it.
  WriteSettings("[Default]\r\nLogWriteToEventLogItem=0\r\n");
  TMainForm& form = Open();
  EXPECT_FALSE(form.FileLogWriteToEventLogItem->Checked());
  EXPECT_FALSE(form.Manager().WriteToEventLog());

  Choose(form.FileLogWriteToEventLogItem);
  EXPECT_TRUE(form.FileLogWriteToEventLogItem->Checked());
  EXPECT_TRUE(form.Manager().WriteToEventLog());
  Choose(form.llDebugItem);
  EXPECT_EQ(llDebug, form.Manager().LogLevel());
  EXPECT_TRUE(form.llDebugItem->Checked());
  EXPECT_FALSE(form.llInfoItem->Checked());

  SetWindowPos(form.Handle(), nullptr, 30, 40, 500, 320, SWP_NOZORDER);
  form.ActionShowMainFormExecute();  // hidden windows save their bounds too
  Close();
  // Keys keep their place in an existing file.
  EXPECT_EQ("[Default]\r\nLogWriteToEventLogItem=1\r\nLogLevel=1\r\nNotifyFailures=1\r\n[Position]\r\nLeft=30\r\nTop=40\r\n"
            "Width=500\r\nHeight=320\r\n",
            SettingsText());
}

TEST_F(MainSettingsTest, TheFailureBalloonSwitchIsReadWithTheOthersAndWrittenAsChosen) {
  // Any number but zero means on, so 5 is on and 0x0 is off; a text that is no number and a
  // missing key both mean on. The null entry writes a section without the key.
  const struct {
    const char* saved;
    bool checked;
  } cases[] = {{"0", false}, {"1", true}, {"0x0", false}, {"5", true}, {"off", true}, {nullptr, true}};
  for (const auto& c : cases) {
    const std::string saved = c.saved ? c.saved : "(missing)";
    WriteSettings(c.saved ? std::string("[Default]\r\nNotifyFailures=") + c.saved + "\r\n" : "[Default]\r\n");
    TMainForm& form = Open();
    EXPECT_EQ(c.checked, form.FileNotifyFailuresItem->Checked()) << saved;
    EXPECT_EQ(c.checked, form.ActionNotifyFailures.Checked()) << saved;
    // Chosen once, it turns the other way and is kept so.
    Choose(form.FileNotifyFailuresItem);
    EXPECT_EQ(!c.checked, form.FileNotifyFailuresItem->Checked()) << saved;
    Close();
    // The choice turned the value round, so an item that was read as checked must be written as 0.
    // For a saved 5 that means 5, then checked, then 0.
    EXPECT_NE(std::string::npos, SettingsText().find(c.checked ? "NotifyFailures=0\r\n" : "NotifyFailures=1\r\n"))
        << saved;
  }
}

TEST_F(MainSettingsTest, ASettingsFileThatCannotBeWrittenIsReportedOnceAndTheWindowStillGoes) {
  Open();
  // A folder in the file's place cannot be written as a file, even by root.
  ASSERT_TRUE(CreateDirectoryA(SettingsFileName().c_str(), nullptr));
  // The handle is taken before Close, as the form cannot be asked for it afterwards.
  const HWND window = Form().Handle();
  Close();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(1u, errorBoxes.size());
  errorBoxes.clear();
}

TEST_F(MainSettingsTest, TheEndOfTheSessionWritesTheSettingsAsACloseDoesWithoutBlockingIt) {
  TMainForm& form = Open();
  Choose(form.llDebugItem);
  SetWindowPos(form.Handle(), nullptr, 30, 40, 500, 320, SWP_NOZORDER);

  // TRUE agrees to the end of the session. Nothing may be written yet, since the session can still
  // go on.
  EXPECT_EQ(TRUE, SendMessageW(form.Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
  // An end that another program vetoed goes on with the session.
  SendMessageW(form.Handle(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SettingsFileName().c_str()));

  SendMessageW(form.Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  const std::string expected =
      "[Default]\r\nLogLevel=1\r\nLogWriteToEventLogItem=1\r\nNotifyFailures=1\r\n[Position]\r\nLeft=30\r\nTop=40\r\n"
      "Width=500\r\nHeight=320\r\n";
  EXPECT_EQ(expected, SettingsText());
  // The close that follows must leave the same text behind, neither adding keys twice nor changing
  // the bounds.
  Close();
  EXPECT_EQ(expected, SettingsText());
}

TEST_F(MainSettingsTest, SettingsThatCannotBeWrittenAtTheEndOfTheSessionAreLoggedNotShown) {
  Open();
  ASSERT_TRUE(CreateDirectoryA(SettingsFileName().c_str(), nullptr));
  SendMessageW(Form().Handle(), WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  EXPECT_EQ(std::vector<std::string>{}, errorBoxes);
  // The window may still be destroyed before the process ends: no box then either.
  Close();
  EXPECT_EQ(std::vector<std::string>{}, errorBoxes);

  // The end of the session and the close after it each leave a line, hence two for one blocked
  // file.
  const std::vector<std::string> lines = NewLogLines();
  ASSERT_EQ(2u, lines.size());
  for (const std::string& line : lines) {
    EXPECT_NE(std::string::npos, line.find("\tSettings not saved at the end of the session\t")) << line;
    // At least one character has to follow the last tab. A line ending in that tab would have a
    // size of exactly rfind + 1 and fail.
    EXPECT_GT(line.size(), line.rfind('\t') + 1) << "the system's reason follows: " << line;
  }
}

TEST_F(MainSettingsTest, AWindowWhoseIconTheShellRefusesFailsToOpenAndWritesNothing) {
  {
    // Only the adding of the icon is refused; other messages succeed. The hook is declared before
    // the form so that it still answers while the form is destroyed, and the block ends before the
    // file is looked for, so a write from the destructor would be noticed too.
    const auto shell = InstallHook(ShellNotifyHook(), [](DWORD message, const TNotifyIconData&) {
      return message == NIM_ADD ? FALSE : TRUE;
    });
    TMainForm form({});
    EXPECT_THROW(form.Create(false), ENotifyIconError);
  }
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SettingsFileName().c_str()));
}

}  // namespace

}  // namespace zarn::maintest
