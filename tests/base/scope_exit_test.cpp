#include "base/scope_exit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zarn {
namespace {

// Leaves its scope by a return, or by an exception when asked to.
std::string Leave(bool throwing, std::string& trace) {
  const ScopeExit last([&trace] { trace += "exit;"; });
  trace += "body;";
  if (throwing) throw std::runtime_error("out");
  return trace;
}

TEST(ScopeExit, RunsItsCallOnceAfterTheBodyHoweverTheScopeEnds) {
  for (const bool throwing : {false, true}) {
    std::string trace;
    if (throwing) {
      EXPECT_THROW(Leave(true, trace), std::runtime_error);
    } else {
      // The returned value is taken before the call runs.
      EXPECT_EQ("body;", Leave(false, trace));
    }
    EXPECT_EQ("body;exit;", trace) << (throwing ? "by an exception" : "by a return");
  }
}

TEST(ScopeExit, NestedOnesRunInsideOut) {
  std::string trace;
  {
    const ScopeExit outer([&trace] { trace += "outer;"; });
    const ScopeExit inner([&trace] { trace += "inner;"; });
  }
  EXPECT_EQ("inner;outer;", trace);
}

}  // namespace
}  // namespace zarn
