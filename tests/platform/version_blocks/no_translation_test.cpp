/*
 * Checks a version block that exists but names no translation, so there is no string table to look
 * in.
 */
#include <gtest/gtest.h>

#include "platform/VerRes.h"
#include "platform/module_path.h"

namespace zarn {
namespace {

TEST(VersionBlockWithoutTranslation, NamesNoTable) {
  const TVerRes reader(ExecutablePath());

  // The block itself must load; otherwise the zeros below would only show a failed read.
  ASSERT_NE(nullptr, reader.Handle());
  EXPECT_EQ(0, reader.Language());
  EXPECT_EQ(0, reader.CodePage());
  EXPECT_EQ("", reader.Translation());
}

TEST(VersionBlockWithoutTranslation, EveryValueIsEmpty) {
  const TVerRes reader(ExecutablePath());

  EXPECT_EQ("", reader.GetFileVersion());
  EXPECT_EQ("", reader.GetProductVersion());
  EXPECT_EQ("", reader.GetProductName());
  EXPECT_EQ(" ver.", GetTitleText());
}

}  // namespace
}  // namespace zarn
