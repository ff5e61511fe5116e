/*
 * Checks how path strings are taken apart: the chain of directories leading to a path, the split
 * into directory and file name, and the change of extension. The first two run over tables of
 * named cases, the last over three direct calls. Shift_JIS cases in both tables make sure that a
 * character's second byte isn't taken for a delimiter.
 */
#include "platform/ansi_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zarn {
namespace {

// Shift_JIS characters whose second byte is a backslash: 表, ソ and 能.
const std::string kHyou = "\x95\x5C";
const std::string kSo = "\x83\x5C";
const std::string kNou = "\x94\x5C";

struct ChainCase {
  const char* name;
  std::string directory;
  // Expected result, outermost first and without trailing backslashes; empty when the directory is
  // only a root.
  std::vector<std::string> chain;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
  // struct's bytes.
  friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

class DirectoryChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DirectoryChainTest, ListsEachDirectoryBelowTheRootOutermostFirst) {
  EXPECT_EQ(GetParam().chain, DirectoryChain(GetParam().directory));
}

// The root never becomes an entry: for a UNC path it is server and share together, so the first
// entry is \\server\share\a. A doubled backslash adds no empty entry but stays as written, giving
// C:\a and then C:\a\\b. The lambda turns each case's name into the test's name, so names must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Paths, DirectoryChainTest,
    ::testing::Values(ChainCase{"DriveWithTrailingBackslash", "C:\\a\\b\\", {"C:\\a", "C:\\a\\b"}},
                      ChainCase{"DriveWithoutTrailingBackslash", "C:\\a\\b", {"C:\\a", "C:\\a\\b"}},
                      ChainCase{"DriveRootAlone", "C:\\", {}},
                      ChainCase{"UncShareIsTheRoot",
                                "\\\\server\\share\\a\\b",
                                {"\\\\server\\share\\a", "\\\\server\\share\\a\\b"}},
                      ChainCase{"UncShareAlone", "\\\\server\\share\\", {}},
                      ChainCase{"Relative", "log\\daily\\", {"log", "log\\daily"}},
                      ChainCase{
                          "RootOfTheCurrentDrive", "\\logs\\zarn", {"\\logs", "\\logs\\zarn"}},
                      ChainCase{"ForwardSlashes", "C:/a/b", {"C:/a", "C:/a/b"}},
                      ChainCase{"DoubledBackslash", "C:\\a\\\\b", {"C:\\a", "C:\\a\\\\b"}},
                      ChainCase{"ShiftJisTrailBytesAreNoDelimiters",
                                "C:\\" + kHyou + "\\" + kSo + kNou + "\\x\\",
                                {"C:\\" + kHyou, "C:\\" + kHyou + "\\" + kSo + kNou,
                                 "C:\\" + kHyou + "\\" + kSo + kNou + "\\x"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
  const char* name;
  std::string path;
  std::string directory;
  std::string fileName;
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitPathTest : public ::testing::TestWithParam<SplitCase> {};

// The directory keeps its delimiter, so both parts joined give the path again. A drive's colon
// counts as one too: C:zarn.exe splits into C: and zarn.exe.
TEST_P(SplitPathTest, SplitsAtTheLastRealDelimiter) {
  EXPECT_EQ(GetParam().directory, ExtractFilePath(GetParam().path));
  EXPECT_EQ(GetParam().fileName, ExtractFileName(GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplitPathTest,
    ::testing::Values(SplitCase{"Plain", "C:\\zarn\\zarn.exe", "C:\\zarn\\", "zarn.exe"},
                      SplitCase{"BareName", "zarn.exe", "", "zarn.exe"},
                      SplitCase{"DriveRelative", "C:zarn.exe", "C:", "zarn.exe"},
                      SplitCase{"DirectoryOnly", "C:\\zarn\\", "C:\\zarn\\", ""},
                      SplitCase{"ShiftJisDirectory", "C:\\" + kHyou + "\\zarn.exe",
                                "C:\\" + kHyou + "\\", "zarn.exe"},
                      SplitCase{"ShiftJisFileName", "C:\\zarn\\" + kHyou, "C:\\zarn\\", kHyou}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeFileExt, ReplacesTheExtensionOfTheFileNameOnly) {
  EXPECT_EQ("C:\\Temp\\_1A2.txt", ChangeFileExt("C:\\Temp\\_1A2.tmp", ".txt"));
  // The dot in a.b belongs to the directory, so the name has no extension and .htm is appended.
  EXPECT_EQ("C:\\a.b\\name.htm", ChangeFileExt("C:\\a.b\\name", ".htm"));
  // An empty extension takes the dot away as well.
  EXPECT_EQ("C:\\a\\name", ChangeFileExt("C:\\a\\name.tar", ""));
}

}  // namespace
}  // namespace zarn
