/*
 * Checks that an executable with no version resource yields a null handle, no data and empty
 * strings instead of an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/VerRes.h"
#include "platform/module_path.h"

namespace zarn {
namespace {

TEST(ExecutableWithoutVersionBlock, ReaderHoldsNoBlock) {
  const TVerRes reader(ExecutablePath());

  EXPECT_EQ(nullptr, reader.Handle());
  EXPECT_EQ(nullptr, reader.Data());
  EXPECT_EQ(0, reader.Size());
  EXPECT_EQ("", reader.GetFileVersion());
  EXPECT_EQ("", reader.GetProductVersion());
  EXPECT_EQ("", reader.GetProductName());
  // Asking by key is expected to behave like the named getters, even with no block to search.
  EXPECT_EQ("", reader.GetStringValue("ProductName"));
}

TEST(ExecutableWithoutVersionBlock, TitleTextIsJustVer) { EXPECT_EQ(" ver.", GetTitleText()); }

TEST(ExecutableWithoutVersionBlock, AboutTextStartsWithEmptyNameVersionAndBuild) {
  const std::string text = AboutText(ExecutablePath(), 0);

  // Only the first line is compared; the time stamp after the line break is left out.
  EXPECT_EQ(" ver.(Build:)", text.substr(0, text.find("\r\n")));
}

}  // namespace
}  // namespace zarn
