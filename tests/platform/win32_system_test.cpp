/*
 * Runs Win32System against the real system: files in a temporary folder, the user's date format,
 * the ANSI code page, a message timer and a window. Expected values often come from a direct Win32
 * call beside the call under test, so those cases hold in whatever locale they run. The sharing
 * cases first open a second handle to the same file, since Windows checks an open against the
 * handles already there, in both directions. The timer case needs a pumped message queue, while
 * the owner case must work without one.
 */
#include "platform/win32_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/scheduler/zarn_manage.h"
#include "platform/Utils.h"
#include "platform/win32_handle.h"
#include "tests/platform/message_pump_fixture.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using wintest::DirectoryEntries;
using wintest::IsDirectory;
using wintest::ReadBytes;
using wintest::SystemMessage;
using wintest::TempFolder;
using wintest::WriteBytes;

// Shift_JIS 表 (0x95 0x5C), ソ (0x83 0x5C) and 能 (0x94 0x5C): their second
// byte is a backslash.
const std::string kHyou = "\x95\x5C";
const std::string kSoNou = "\x83\x5C\x94\x5C";

class Win32SystemTest : public ::testing::Test {
 protected:
  Win32System FSystem;
  TempFolder FFolder;
};

// An open handle to a file, as another program would hold it.
UniqueFileHandle Hold(const std::string& path, DWORD access, DWORD share) {
  // OPEN_EXISTING creates nothing, so the file has to be written first. Callers then assert the
  // handle, because a failed open would leave the file unheld and the case would prove nothing.
  return UniqueFileHandle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string DateText(const SYSTEMTIME& time) {
  // The zeroed buffer makes a failed format come back as an empty text.
  char text[128] = {};
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, sizeof text);
  return text;
}

std::string TimeText(const SYSTEMTIME& time) {
  char text[128] = {};
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, text, sizeof text);
  return text;
}

struct DateTimeCase {
  const char* name;
  WORD hour, minute, second, millisecond;
  bool withTime;
  friend void PrintTo(const DateTimeCase& c, std::ostream* os) { *os << c.name; }
};

class DateTimeTextTest : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(DateTimeTextTest, IsTheUsersShortDateAndLongTimeWithoutTheTimeAtMidnight) {
  const DateTimeCase& c = GetParam();
  SYSTEMTIME time = {};
  time.wYear = 2024;
  time.wMonth = 5;
  time.wDay = 1;
  time.wDayOfWeek = 3;
  time.wHour = c.hour;
  time.wMinute = c.minute;
  time.wSecond = c.second;
  time.wMilliseconds = c.millisecond;
  const TDateTime value = EncodeDateTime({2024, 5, 1, c.hour, c.minute, c.second, c.millisecond});

  Win32System system;
  EXPECT_EQ(c.withTime ? DateText(time) + " " + TimeText(time) : DateText(time),
            system.DateTimeText(value));
}

// OneMillisecondPastMidnight is the edge: its hour, minute and second are all 0, as at midnight,
// yet the time must show. Only a value without any time of day drops it.
INSTANTIATE_TEST_SUITE_P(Times, DateTimeTextTest,
                         ::testing::Values(DateTimeCase{"Midnight", 0, 0, 0, 0, false},
                                           DateTimeCase{"Afternoon", 13, 45, 7, 0, true},
                                           DateTimeCase{"OneSecondPastMidnight", 0, 0, 1, 0, true},
                                           DateTimeCase{"OneMillisecondPastMidnight", 0, 0, 0, 1,
                                                        true},
                                           DateTimeCase{"LastSecondOfTheDay", 23, 59, 59, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32SystemTest, DateTimeTextOfDatesTheSystemCannotFormatIsThePortableForm) {
  // A TDateTime counts days from 1899-12-30 with the time of day as the fraction, so 0 is midnight
  // of that day and 0.5 its noon. The rule about midnight holds for this form too.
  EXPECT_EQ("1899/12/30", FSystem.DateTimeText(0));
  EXPECT_EQ("1899/12/30 12:00:00", FSystem.DateTimeText(0.5));
}

TEST_F(Win32SystemTest, NowIsTheLocalTime) {
  auto local = [] {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return EncodeDateTime(
        {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds});
  };
  // The clock runs on between the calls, so the result is bracketed by two readings instead of
  // compared with one.
  const TDateTime before = local();
  const TDateTime now = FSystem.Now();
  const TDateTime after = local();

  EXPECT_LE(before, now);
  EXPECT_GE(after, now);
}

TEST_F(Win32SystemTest, FileExistsOnlyForFiles) {
  WriteBytes(FFolder / "file.xml", "x");

  EXPECT_TRUE(FSystem.FileExists(FFolder / "file.xml"));
  EXPECT_FALSE(FSystem.FileExists(FFolder.Path()));
  EXPECT_FALSE(FSystem.FileExists(FFolder / "missing.xml"));
}

TEST_F(Win32SystemTest, FileModifiedTimeFindsFilesAndDirectories) {
  WriteBytes(FFolder / "file.xml", "x");

  EXPECT_EQ(FileModifiedTime(FFolder / "file.xml"), FSystem.FileModifiedTime(FFolder / "file.xml"));
  // 0.0 stands for not found. Without this check the comparison above would also pass if both
  // functions found nothing.
  EXPECT_NE(0.0, FSystem.FileModifiedTime(FFolder / "file.xml"));
  const std::string folder = FFolder.Path().substr(0, FFolder.Path().size() - 1);
  EXPECT_NE(0.0, FSystem.FileModifiedTime(folder));
  EXPECT_EQ(0.0, FSystem.FileModifiedTime(FFolder / "missing.xml"));
}

struct HolderCase {
  const char* name;
  DWORD access;
  DWORD share;
  bool readable;
  friend void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }
};

class LoadFileTest : public Win32SystemTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(LoadFileTest, ReadsTheWholeFileWhileAnotherHandleAllowsIt) {
  const std::string path = FFolder / "zarntab.xml";
  // At 100023 bytes the content shows up a read that stops after one small buffer, and its CRLF
  // pairs show up any newline translation.
  const std::string content = "<zarntab>\r\n" + std::string(100000, 'x') + "\r\n</zarntab>";
  WriteBytes(path, content);
  const UniqueFileHandle holder = Hold(path, GetParam().access, GetParam().share);
  ASSERT_TRUE(holder);

  EXPECT_EQ(GetParam().readable ? content : "", FSystem.LoadFile(path));
}

// EditorWriting has write access, so the load succeeds only if its own open shares writing.
// WriterSharingNothing shuts out a later reader, whatever that one shares, and the load then gives
// an empty string.
INSTANTIATE_TEST_SUITE_P(
    Holders, LoadFileTest,
    ::testing::Values(HolderCase{"EditorWriting", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, true},
                      HolderCase{"ReaderSharingAll", GENERIC_READ, kShareAll, true},
                      HolderCase{"WriterSharingNothing", GENERIC_WRITE, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No error is raised, so a caller cannot tell a file that failed to open from an empty one.
TEST_F(Win32SystemTest, LoadFileOfWhatCannotBeOpenedIsEmpty) {
  EXPECT_EQ("", FSystem.LoadFile(FFolder / "missing.xml"));
  EXPECT_EQ("", FSystem.LoadFile(FFolder.Path()));
}

struct DirectoryCase {
  const char* name;
  std::string requested;   // below the test folder
  std::string created;     // below the test folder, without trailing backslash
  std::string firstLevel;  // the only entry the test folder must hold
  friend void PrintTo(const DirectoryCase& c, std::ostream* os) { *os << c.name; }
};

class ForceDirectoriesTest : public Win32SystemTest,
                             public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(ForceDirectoriesTest, CreatesTheDirectoryWithItsMissingParentsOnly) {
  const bool shiftJis = GetParam().firstLevel == kHyou;
  if (shiftJis && !wintest::StoresShiftJisNames(FFolder.Path())) {
    GTEST_SKIP() << "this system cannot store Shift_JIS file names; under Wine, install the "
                    "ja_JP.UTF-8 locale (localedef -i ja_JP -f UTF-8 ja_JP.UTF-8)";
  }

  FSystem.ForceDirectories(FFolder / GetParam().requested);

  EXPECT_TRUE(IsDirectory(FFolder / GetParam().created));
  // Comparing the whole listing catches a path cut at a trail byte: 0x95 0x5C split after 0x95
  // would leave an entry named by 0x95 alone, not the one expected.
  EXPECT_EQ(std::set<std::string>{GetParam().firstLevel}, DirectoryEntries(FFolder.Path()));
}

INSTANTIATE_TEST_SUITE_P(Paths, ForceDirectoriesTest,
                         ::testing::Values(DirectoryCase{"Nested", "a\\b\\c", "a\\b\\c", "a"},
                                           DirectoryCase{"TrailingBackslash", "a\\b\\", "a\\b",
                                                         "a"},
                                           DirectoryCase{"ShiftJisWithBackslashTrailBytes",
                                                         kHyou + "\\" + kSoNou + "\\log\\",
                                                         kHyou + "\\" + kSoNou + "\\log", kHyou}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32SystemTest, ForceDirectoriesCreatesARelativePathBelowTheCurrentDirectory) {
  char previous[MAX_PATH + 1] = {};
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(FFolder.Path().c_str()));

  FSystem.ForceDirectories("log\\daily\\");
  // Restored before the check, so that later tests start where they expect, and because Windows
  // does not remove a directory that is some process's current one.
  SetCurrentDirectoryA(previous);

  EXPECT_TRUE(IsDirectory(FFolder / "log\\daily"));
}

TEST_F(Win32SystemTest, ForceDirectoriesLeavesAFailureUnreported) {
  // A file stands where the parent directory would have to be, so creating sub must fail.
  WriteBytes(FFolder / "file", "x");

  EXPECT_NO_THROW(FSystem.ForceDirectories(FFolder / "file\\sub"));
  EXPECT_FALSE(IsDirectory(FFolder / "file\\sub"));
}

TEST_F(Win32SystemTest, AppendToFileCreatesTheFileAndThenAppends) {
  const std::string path = FFolder / "day.log";

  FSystem.AppendToFile(path, "first\r\n");
  FSystem.AppendToFile(path, "second\r\n");

  EXPECT_EQ("first\r\nsecond\r\n", ReadBytes(path));
}

struct AppendCase {
  const char* name;
  DWORD access;
  DWORD share;
  std::optional<DWORD> error;  // none: the append succeeds
  friend void PrintTo(const AppendCase& c, std::ostream* os) { *os << c.name; }
};

class AppendToFileTest : public Win32SystemTest,
                         public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendToFileTest, LetsOthersOnlyReadWhileItWrites) {
  const std::string path = FFolder / "day.log";
  WriteBytes(path, "old\r\n");
  UniqueFileHandle holder = Hold(path, GetParam().access, GetParam().share);
  ASSERT_TRUE(holder);

  std::optional<std::string> message;
  try {
    FSystem.AppendToFile(path, "new\r\n");
  } catch (const EInOutError& error) {
    message = error.what();
  }
  // Closed before the file is read back, since one holder shares nothing and would block ReadBytes
  // as well.
  holder.Close();

  if (GetParam().error) {
    EXPECT_EQ(SystemMessage(*GetParam().error), message.value_or("<nothing raised>"));
    EXPECT_EQ("old\r\n", ReadBytes(path));
  } else {
    EXPECT_EQ(std::nullopt, message);
    EXPECT_EQ("old\r\nnew\r\n", ReadBytes(path));
  }
}

// EditorReading succeeds because each side shares what the other does. SecondWriter shares
// everything, so its refusal comes from the append, which does not share writing.
// ReaderSharingNothing refuses from the holder's side.
INSTANTIATE_TEST_SUITE_P(
    Holders, AppendToFileTest,
    ::testing::Values(AppendCase{"EditorReading", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 std::nullopt},
                      AppendCase{"SecondWriter", GENERIC_WRITE, kShareAll, ERROR_SHARING_VIOLATION},
                      AppendCase{"ReaderSharingNothing", GENERIC_READ, 0, ERROR_SHARING_VIOLATION}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32SystemTest, AppendToFileOfADirectoryRaisesTheSystemsMessage) {
  std::optional<std::string> message;
  try {
    FSystem.AppendToFile(FFolder.Path(), "line\r\n");
  } catch (const EInOutError& error) {
    message = error.what();
  }

  EXPECT_EQ(SystemMessage(ERROR_ACCESS_DENIED), message.value_or("<nothing raised>"));
}

TEST_F(Win32SystemTest, AppDirIsTheExecutablesDirectory) {
  EXPECT_EQ(GetAppDir(), FSystem.AppDir());
}

TEST_F(Win32SystemTest, WideToAnsiGivesShiftJisAndTheDefaultCharacterForTheRest) {
  CPINFO info;
  ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
  const char unmappable = static_cast<char>(info.DefaultChar[0]);

  EXPECT_EQ("\x90\xDD\x92\xE8 ok", FSystem.WideToAnsi(u"設定 ok"));
  // Neither U+263A nor U+00E9 exists in Shift_JIS, so four characters give four bytes with the
  // default one in second and last place. A best-fit mapping to a similar letter, such as e for
  // the accented one, would fail here.
  EXPECT_EQ(std::string("a") + unmappable + "b" + unmappable,
            FSystem.WideToAnsi(u"a\u263Ab\u00E9"));
  EXPECT_EQ("", FSystem.WideToAnsi(u""));
}

TEST_F(Win32SystemTest, AnsiToWideReadsShiftJis) {
  EXPECT_EQ(u"設定 ok", FSystem.AnsiToWide("\x90\xDD\x92\xE8 ok"));
  // The bytes are 0x95 0x5C 0x5C: the first 0x5C completes the character and only the second is a
  // backslash.
  EXPECT_EQ(u"表\\", FSystem.AnsiToWide(kHyou + "\\"));
  EXPECT_EQ(u"", FSystem.AnsiToWide(""));
}

TEST_F(Win32SystemTest, IsLeadByteKnowsTheFirstBytesOfShiftJis) {
  // Lead bytes run from 0x81 to 0x9F and from 0xE0 to 0xFC. The single bytes below include 0x5C,
  // which may come second but not first, and the ends of the half-width katakana range, 0xA1 and
  // 0xDF.
  for (const unsigned char lead : {0x81, 0x95, 0x9F, 0xE0, 0xFC}) {
    EXPECT_TRUE(FSystem.IsLeadByte(lead)) << int{lead};
  }
  for (const unsigned char single : {0x41, 0x5C, 0x7F, 0xA1, 0xDF}) {
    EXPECT_FALSE(FSystem.IsLeadByte(single)) << int{single};
  }
}

TEST_F(Win32SystemTest, CreateTimerGivesATimerThatTicks) {
  int ticks = 0;
  const auto timer = FSystem.CreateTimer([&] { ++ticks; });
  timer->SetInterval(50);
  timer->SetEnabled(true);

  // Ticks come as window messages, so none is counted until this thread pumps. Waiting for two
  // shows that the timer repeats.
  EXPECT_TRUE(wintest::PumpMessagesUntil([&] { return ticks >= 2; }, 5000));
}

// A hidden window that records the messages it is sent.
class MessageRecorder {
 public:
  MessageRecorder() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZarnTestMessageRecorder";
    RegisterClassW(&windowClass);
    // A child of HWND_MESSAGE is never shown and gets no broadcasts, so only messages sent to it
    // directly are recorded.
    FWindow = UniqueWindow(CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0,
                                           HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr));
    // Until this is set a message finds a null pointer, which Procedure checks for.
    SetWindowLongPtrW(FWindow.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  HWND Window() const { return FWindow.Get(); }
  std::vector<UINT> messages;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Application messages start at WM_USER. Those below it, such as the ones that create the
    // window, need the default handling, or creation would fail.
    if (message >= WM_USER) {
      if (auto* self =
              reinterpret_cast<MessageRecorder*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        self->messages.push_back(message);
      }
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Declared after messages and so destroyed first: a message that arrives while the window closes
  // still finds the vector alive.
  UniqueWindow FWindow;
};

TEST(Win32SystemOwner, SendToOwnerReturnsWhenTheOwnerHasHandledTheMessage) {
  MessageRecorder owner;
  ASSERT_NE(nullptr, owner.Window());
  Win32System system;

  // No owner is set yet, so this one is dropped and must not turn up later.
  system.SendToOwner(WM_TASKS_UPDATED);
  system.SetOwner(owner.Window());
  system.SendToOwner(WM_TASKS_RELOADED);
  system.SendToOwner(WM_TASKS_UPDATED);

  // No messages were pumped in between, so the owner can only have them if each send ran its
  // procedure before returning. The order is checked too.
  EXPECT_EQ((std::vector<UINT>{WM_TASKS_RELOADED, WM_TASKS_UPDATED}), owner.messages);
}

}  // namespace
}  // namespace zarn
