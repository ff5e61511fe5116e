/*
 * Checks a version block that lists more than one translation: the first one, US English, selects
 * the table for each lookup.
 */
#include <gtest/gtest.h>

#include "platform/VerRes.h"
#include "platform/module_path.h"

namespace zarn {
namespace {

TEST(UsEnglishVersionBlock, OnlyTheFirstTranslationCounts) {
  const TVerRes reader(ExecutablePath());

  EXPECT_EQ(0x0409, reader.Language());
  EXPECT_EQ(0x04B0, reader.CodePage());
  EXPECT_EQ("040904B0", reader.Translation());
}

// There is no fallback to another table, so a key found only in the Japanese one gives empty text.
TEST(UsEnglishVersionBlock, ValuesComeFromTheFirstTranslationsTable) {
  const TVerRes reader(ExecutablePath());

  EXPECT_EQ("3.0.0.5", reader.GetFileVersion());
  EXPECT_EQ("3.0", reader.GetProductVersion());
  EXPECT_EQ("English table", reader.GetProductName());
  // Present only in the Japanese table.
  EXPECT_EQ("", reader.GetStringValue("Comments"));
}

}  // namespace
}  // namespace zarn
