/*
 * Checks that a version string holding a null character is cut off at that character.
 */
#include <gtest/gtest.h>

#include "platform/VerRes.h"
#include "platform/module_path.h"

namespace zarn {
namespace {

TEST(VersionBlockWithNulInValue, ValueEndsBeforeTheNul) {
  const TVerRes reader(ExecutablePath());

  // A wrong table would make the value check meaningless, so the test stops here.
  ASSERT_EQ("041103A4", reader.Translation());
  EXPECT_EQ("1.0", reader.GetFileVersion());
}

}  // namespace
}  // namespace zarn
