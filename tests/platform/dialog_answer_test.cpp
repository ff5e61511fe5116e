#include "tests/platform/dialog_answer_fixture.h"

#include <gtest/gtest.h>

namespace zarn::wintest {
namespace {

// An answer whose test saw no dialog must not answer the next test's: the
// first timer below ticks four times before the second one's first tick.
TEST(DialogAnswer, OneThatFoundNoDialogAnswersNoneOnceItIsGone) {
  bool strayAnswered = false;
  {
    const TDialogAnswer stray([&strayAnswered](HWND) { strayAnswered = true; }, 50);
  }
  int answers = 0;
  const TDialogAnswer ok(
      [&answers](HWND box) {
        ++answers;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
      },
      200);
  EXPECT_EQ(IDOK, MessageBoxW(nullptr, L"answered by a timer", L"DialogAnswer", MB_OK));
  EXPECT_FALSE(strayAnswered);
  EXPECT_TRUE(ok.Answered());
  // Once, although the box is still visible at the ticks after the answer.
  EXPECT_EQ(1, answers);
}

}  // namespace
}  // namespace zarn::wintest
