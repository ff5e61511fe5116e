/*
 * Checks on real files that replacing contents either goes through, with the old contents kept as
 * a backup, or leaves the old file as it was. Each test works in a temporary folder and compares
 * both the bytes and the folder's full listing, so a leftover temporary file would show as well.
 * Failures come from the system itself, or from a hook that breaks off the writing.
 */
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <set>
#include <string>

#include "base/scope_exit.h"
#include "engine/errors.h"
#include "platform/win32_system.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using wintest::DirectoryEntries;
using wintest::ReadBytes;
using wintest::SystemMessage;
using wintest::TempFolder;
using wintest::WriteBytes;

class FileReplaceTest : public ::testing::Test {
 protected:
  // The system's message of the replacement's failure; none when it went through.
  std::optional<std::string> Replace(const std::string& bytes) {
    try {
      FSystem.ReplaceFileContents(FPath, bytes, FBackup);
    } catch (const EInOutError& error) {
      // Returned as text so that a test can compare it with the system's own message for the
      // expected error code.
      return std::string(error.what());
    }
    return std::nullopt;
  }

  Win32System FSystem;
  TempFolder FFolder;
  // Built from FFolder, which must therefore be declared, and so constructed, first.
  const std::string FPath = FFolder / "zarntab.xml";
  const std::string FBackup = FFolder / "zarntab.xml.bak";
};

TEST_F(FileReplaceTest, NewContentsInPlaceAndTheOldAsBackupEachTime) {
  WriteBytes(FPath, "first");

  EXPECT_EQ(std::nullopt, Replace("second"));
  // The backup already exists this time and has to be overwritten: "first" is gone afterwards.
  EXPECT_EQ(std::nullopt, Replace("third"));

  EXPECT_EQ("third", ReadBytes(FPath));
  EXPECT_EQ("second", ReadBytes(FBackup));
  EXPECT_EQ((std::set<std::string>{"zarntab.xml", "zarntab.xml.bak"}), DirectoryEntries(FFolder.Path()));
}

TEST_F(FileReplaceTest, ReadOnlyFileIsRefusedAndKept) {
  WriteBytes(FPath, "old");
  ASSERT_TRUE(SetFileAttributesA(FPath.c_str(), FILE_ATTRIBUTE_READONLY));
  // Windows does not delete a read-only file. This runs at the end of the test body, before the
  // fixture's folder is destroyed, and also when a check fails.
  const ScopeExit writable([&] { SetFileAttributesA(FPath.c_str(), FILE_ATTRIBUTE_NORMAL); });

  EXPECT_EQ(SystemMessage(ERROR_ACCESS_DENIED), Replace("new"));

  EXPECT_EQ("old", ReadBytes(FPath));
  EXPECT_EQ(std::set<std::string>{"zarntab.xml"}, DirectoryEntries(FFolder.Path()));
}

// The disk fills up after the first piece of the new file.
TEST_F(FileReplaceTest, FailureHalfWayLeavesTheOldFileAndNoNewOne) {
  WriteBytes(FPath, "old");
  // The hook gets the number of bytes written so far: 0 lets the first piece through, and anything
  // more stops the writing. The 200 KB below have to exceed one piece for the failure to come half
  // way.
  const auto halfWay = InstallHook(ReplaceWriteHook(), [](std::size_t written) { return written == 0; });

  EXPECT_EQ(SystemMessage(ERROR_DISK_FULL), Replace(std::string(200 * 1024, 'x')));

  EXPECT_EQ("old", ReadBytes(FPath));
  EXPECT_EQ(std::set<std::string>{"zarntab.xml"}, DirectoryEntries(FFolder.Path()));
}

TEST_F(FileReplaceTest, MissingFileIsNotMade) {
  EXPECT_EQ(SystemMessage(ERROR_FILE_NOT_FOUND), Replace("new"));

  EXPECT_EQ(std::set<std::string>{}, DirectoryEntries(FFolder.Path()));
}

// 表 ends in the byte of a backslash: the new file still goes in the file's
// own folder.
TEST_F(FileReplaceTest, FolderWithAJapaneseName) {
  if (!wintest::StoresShiftJisNames(FFolder.Path())) GTEST_SKIP() << "no Shift_JIS file names here";
  // The bytes 95 5C are one character in Shift_JIS. A search for the last backslash byte by byte
  // could take 5C for a separator and cut the folder's name in two.
  const std::string folder = FFolder / "\x95\x5C";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string path = folder + "\\zarntab.xml";
  WriteBytes(path, "old");

  // Called directly because Replace is tied to the fixture's paths; an exception here fails the
  // test.
  FSystem.ReplaceFileContents(path, "new", path + ".bak");

  EXPECT_EQ("new", ReadBytes(path));
  EXPECT_EQ((std::set<std::string>{"zarntab.xml", "zarntab.xml.bak"}), DirectoryEntries(folder));
}

}  // namespace
}  // namespace zarn
