/*
 * Checks that a version block with Japanese text is read through its Japanese table and that its
 * strings come back as Shift_JIS bytes. The expected values mirror the resources linked into this
 * test program.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/VerRes.h"
#include "platform/module_path.h"

namespace zarn {
namespace {

// Converts with code page 932 by number, so the expected bytes are the same whatever the machine's
// ANSI code page. The length includes the terminating null, which is dropped.
std::string ShiftJis(const wchar_t* text) {
  char bytes[256] = {};
  const int length = WideCharToMultiByte(932, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
  return std::string(bytes, length > 0 ? static_cast<std::size_t>(length - 1) : 0);
}

TEST(JapaneseVersionBlock, TranslationNamesTheJapaneseTable) {
  const TVerRes reader(ExecutablePath());

  ASSERT_NE(nullptr, reader.Handle());
  EXPECT_EQ(0x0411, reader.Language());
  EXPECT_EQ(0x03A4, reader.CodePage());
  EXPECT_EQ("041103A4", reader.Translation());
}

TEST(JapaneseVersionBlock, ValuesReadBackInTheAnsiCodePage) {
  const std::string exe = ExecutablePath();

  EXPECT_EQ("2.3.0.7", GetFileVersionOf(exe));
  EXPECT_EQ("2.3", GetProductVersionOf(exe));
  EXPECT_EQ(ShiftJis(L"時刻ジョブ"), GetProductNameOf(exe));
  EXPECT_EQ(ShiftJis(L"時刻ジョブ") + " ver.2.3", GetTitleText());
}

// The reader gives the same result for a key that is absent and one that has no text, so callers
// cannot tell them apart.
TEST(JapaneseVersionBlock, MissingOrEmptyKeyGivesEmptyText) {
  const TVerRes reader(ExecutablePath());

  EXPECT_EQ("", reader.GetStringValue("LegalCopyright"));
  EXPECT_EQ("", reader.GetStringValue("Comments"));
}

}  // namespace
}  // namespace zarn
