/*
 * Tests the shell, temporary-file and file-time helpers against the real system: programs are
 * started, windows searched and directories listed. ShellTest supplies the extension mappings and
 * a work folder, and TempFileTest adds a private temporary directory so that leftovers can be
 * detected. Programs run asynchronously, so their effects are awaited with PumpMessagesUntil and a
 * time limit. The file-time tests set a known local write time and read it back.
 */
#include "platform/Utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>

#include "engine/errors.h"
#include "platform/win32_handle.h"
#include "tests/platform/file_class_fixture.h"
#include "tests/platform/message_pump_fixture.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using wintest::Ansi;
using wintest::DirectoryEntries;
using wintest::ScopedExtensionClass;
using wintest::ScopedTempPath;
using wintest::SystemMessage;
using wintest::TempFolder;

// The copy taken by value is changed in place, so the caller's string keeps its case.
std::string LowerCase(std::string text) {
  CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// Without a backslash, npos + 1 wraps round to 0 and the whole path is returned.
std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// Carries the name sought into the EnumWindows callback and the window found back out; found stays
// null when nothing matches.
struct EditorSearch {
  std::wstring fileName;
  HWND found = nullptr;
};

// Returning FALSE ends the enumeration at the first match. Both the class and the title have to
// fit, so another program that shows the same name is passed over.
BOOL CALLBACK MatchEditor(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<EditorSearch*>(context);
  wchar_t className[64] = {};
  wchar_t title[512] = {};
  GetClassNameW(window, className, 64);
  GetWindowTextW(window, title, 512);
  if (std::wstring(className) == L"Notepad" &&
      std::wstring(title).find(search.fileName) != std::wstring::npos) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// A top-level window of the editor whose title names the given file.
HWND FindEditorWindow(const std::wstring& fileName) {
  EditorSearch search{fileName};
  EnumWindows(&MatchEditor, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Runs the test with ".txt" and ".htm" mapped to the system's editor and
// browser classes, as on Windows.
class ShellTest : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, so the mappings and the folder last for one test.
  ScopedExtensionClass FText{".txt", "txtfile"};
  ScopedExtensionClass FHtml{".htm", "htmlfile"};
  TempFolder FFolder;
};

TEST_F(ShellTest, ShellRunOpensADocumentInItsEditor) {
  const std::string document = FFolder / "shellrun-document.txt";
  wintest::WriteBytes(document, "opened by ShellRun\r\n");

  // The shell reports success with a value above 32; smaller values are error codes.
  EXPECT_GT(ShellRun(document, "", "", SW_SHOW), 32);

  HWND editor = nullptr;
  // The name is sought without ".txt", so it matches whether or not the title shows the extension.
  // The predicate also stores the window for the steps below.
  ASSERT_TRUE(wintest::PumpMessagesUntil(
      [&] { return (editor = FindEditorWindow(L"shellrun-document")) != nullptr; }, 30000))
      << "no editor window shows the document";
  // The editor is closed and its end awaited before the fixture deletes the folder that holds the
  // document.
  PostMessageW(editor, WM_CLOSE, 0, 0);
  EXPECT_TRUE(wintest::PumpMessagesUntil([&] { return !IsWindow(editor); }, 10000));
}

TEST_F(ShellTest, ShellRunReturnsFileNotFoundForAMissingFile) {
  // 2 is the system's code for a file that was not found.
  EXPECT_EQ(2, ShellRun(FFolder / "missing.txt", "", "", SW_SHOW));
}

TEST_F(ShellTest, ShellRunPassesParametersAndWorkingDirectory) {
  // The relative name out.txt lands in FFolder only if the working directory was passed on, and
  // the text shows that the parameters arrived. With no space before ">", echo writes exactly
  // "zarn" and a line break.
  EXPECT_GT(ShellRun("cmd.exe", "/c echo zarn> out.txt", FFolder.Path(), SW_HIDE), 32);

  // Until cmd.exe has created and filled the file, ReadBytes gives "<unreadable>" or a shorter
  // text, so the comparison simply goes on failing until the content is complete.
  EXPECT_TRUE(wintest::PumpMessagesUntil(
      [&] { return wintest::ReadBytes(FFolder / "out.txt") == "zarn\r\n"; }, 30000))
      << wintest::ReadBytes(FFolder / "out.txt");
}

TEST(GetAppDir, IsTheExecutablesDirectoryWithATrailingBackslash) {
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string executable = path;

  // The + 1 keeps the backslash: "C:\a\b.exe" gives "C:\a\".
  EXPECT_EQ(executable.substr(0, executable.rfind('\\') + 1), GetAppDir());
}

// The system's temporary directory is a fresh folder for each test, so that
// every file left in it shows.
class TempFileTest : public ShellTest {
 protected:
  // Has to be declared before FTempPath, which reads its path and must restore the variables
  // before this folder goes. FFolder, in the base class, is made earlier still, under the usual
  // temporary directory, and so never shows up in FTemp.
  TempFolder FTemp;
  ScopedTempPath FTempPath{FTemp.Path()};
};

TEST_F(TempFileTest, GetTempDirIsTheSystemsTemporaryDirectory) {
  char expected[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, expected);

  EXPECT_EQ(std::string(expected), GetTempDir());
  EXPECT_EQ(FTemp.Path(), GetTempDir());
}

TEST_F(TempFileTest, GetTempFileCreatesEmptyFilesWithUniqueNamesInTheTemporaryDirectory) {
  const std::string first = GetTempFile();
  const std::string second = GetTempFile();

  const std::regex form("_[0-9A-F]{1,4}\\.tmp", std::regex::icase);
  for (const std::string& path : {first, second}) {
    EXPECT_EQ(GetTempDir(), path.substr(0, path.rfind('\\') + 1));
    EXPECT_TRUE(std::regex_match(FileNameOf(path), form)) << path;
    EXPECT_EQ("", wintest::ReadBytes(path));
  }
  // Comparing the full listing also catches any extra file the calls might leave.
  EXPECT_EQ((std::set<std::string>{FileNameOf(first), FileNameOf(second)}),
            DirectoryEntries(FTemp.Path()));
}

TEST_F(TempFileTest, FindAssociatedAppFindsTheEditorTheSameWayTwiceAndLeavesNoFile) {
  const std::string first = FindAssociatedApp("txt");
  const std::string second = FindAssociatedApp("txt");

  EXPECT_EQ("notepad.exe", LowerCase(FileNameOf(first)));
  EXPECT_EQ(first, second);
  // Checked after both calls, so a helper file left by either of them would show.
  EXPECT_EQ(std::set<std::string>{}, DirectoryEntries(FTemp.Path()));
}

TEST_F(TempFileTest, GetBrowserIsTheProgramForHtmlPages) {
  EXPECT_EQ("winebrowser.exe", LowerCase(FileNameOf(GetBrowser())));
  EXPECT_EQ(std::set<std::string>{}, DirectoryEntries(FTemp.Path()));
}

TEST_F(TempFileTest, FindAssociatedAppRaisesTheShellsCodeForAnExtensionWithoutProgram) {
  // A precondition: if the machine had this extension registered, the failure expected below might
  // not occur.
  ASSERT_FALSE(wintest::ExtensionIsRegistered(".zarnnone"));

  std::optional<std::string> message;
  try {
    FindAssociatedApp("zarnnone");
  } catch (const Exception& error) {
    message = error.what();
  }

  EXPECT_EQ(Ansi(L"拡張子「zarnnone」に関連付けされたアプリケーションの取得に失敗しました。"
                 L"エラーコード 31"),
            message.value_or("<nothing raised>"));
  EXPECT_EQ(std::set<std::string>{}, DirectoryEntries(FTemp.Path()));
}

TEST_F(TempFileTest, AMissingTemporaryDirectoryRaisesTheSystemsReasonAndCreatesNothing) {
  const std::string missing = FTemp / "missing\\";
  // Overrides the fixture's own override for this test and puts it back on leaving, before
  // FTempPath restores the original values.
  const ScopedTempPath temp(missing);
  // Windows and Wine give different codes for a directory that is not there.
  const auto reason = AnyOf(HasSubstr(SystemMessage(ERROR_DIRECTORY)),
                            HasSubstr(SystemMessage(ERROR_PATH_NOT_FOUND)));

  // The unary plus turns each lambda into a plain function pointer; without it the two would have
  // different types and the list could not be deduced.
  for (const auto& call : {+[] { GetTempFile(); }, +[] { FindAssociatedApp("txt"); }}) {
    std::optional<std::string> message;
    try {
      call();
    } catch (const EInOutError&) {
      // This text does not contain the missing path, so an EInOutError fails the check on the path
      // below.
      message = "<an I/O error, not the unique-name failure>";
    } catch (const Exception& error) {
      message = error.what();
    }
    ASSERT_TRUE(message.has_value()) << "nothing raised";
    EXPECT_THAT(*message, HasSubstr(missing));
    EXPECT_THAT(*message, reason);
  }
  // An empty FTemp also shows that the missing directory was not created on the way.
  EXPECT_EQ(std::set<std::string>{}, DirectoryEntries(FTemp.Path()));
  EXPECT_EQ(std::set<std::string>{}, DirectoryEntries(FFolder.Path()));
}

// Sets the last-write time of a file or directory to a local time.
void SetLocalWriteTime(const std::string& path, const SYSTEMTIME& local) {
  FILETIME localTime;
  FILETIME utc;
  SystemTimeToFileTime(&local, &localTime);
  // Applies the UTC offset in force now, not the one that held on the given date.
  LocalFileTimeToFileTime(&localTime, &utc);
  // Directories open only with backup semantics.
  const UniqueFileHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  // A failed assertion here leaves only this helper; the calling test goes on.
  ASSERT_TRUE(file) << path;
  EXPECT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &utc));
}

// The seconds and milliseconds to write, with the second expected back; the rest of the date is
// fixed in the test.
struct StampCase {
  const char* name;
  bool directory;
  WORD second;
  WORD millisecond;
  int expectedSecond;
  friend void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }
};

class FileModifiedTimeTest : public ::testing::TestWithParam<StampCase> {
 protected:
  TempFolder FFolder;
};

// The expected second is the written one rounded down to an even number, with the fraction
// dropped: 57 gives 56, and 59.999 gives 58 rather than rolling over into the next minute.
TEST_P(FileModifiedTimeTest, GivesTheLocalWriteTimeInTwoSecondSteps) {
  const StampCase& c = GetParam();
  const std::string path = FFolder / "entry";
  if (c.directory) {
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  } else {
    wintest::WriteBytes(path, "x");
  }
  SYSTEMTIME local = {};
  local.wYear = 2024;
  local.wMonth = 5;
  local.wDay = 1;
  local.wHour = 12;
  local.wMinute = 34;
  local.wSecond = c.second;
  local.wMilliseconds = c.millisecond;
  SetLocalWriteTime(path, local);

  EXPECT_EQ(EncodeDateTime({2024, 5, 1, 12, 34, c.expectedSecond, 0}), FileModifiedTime(path));
}

INSTANTIATE_TEST_SUITE_P(Entries, FileModifiedTimeTest,
                         ::testing::Values(StampCase{"EvenSecond", false, 56, 0, 56},
                                           StampCase{"OddSecondRoundsDown", false, 57, 0, 56},
                                           StampCase{"FractionRoundsDown", false, 59, 999, 58},
                                           StampCase{"Directory", true, 21, 500, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileModifiedTime, IsZeroWhenNothingMatches) {
  const TempFolder folder;

  // A missing file is reported as time zero, not by an exception.
  EXPECT_EQ(0.0, FileModifiedTime(folder / "missing.xml"));
}

}  // namespace
}  // namespace zarn
