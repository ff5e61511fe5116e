/*
 * Checks how the outcome of a run is shown: the exit code as text, the result column and its red
 * row, and whether a failure notice is raised. The present time is passed in, so the minutes shown
 * for a run in progress can be checked exactly.
 */
#include "engine/runs/run_result.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

// 0x7FFFFFFF is the last code in decimal and 0x80000000 the first in hex. Windows error statuses
// have the top bit set and are commonly known by their hex form.
TEST(RunResult, ExitCodesInDecimalUpToTheTopBitThenInHex) {
  const struct {
    std::uint32_t code;
    const char16_t* text;
  } cases[] = {
      {0, u"0"},
      {3, u"3"},
      {259, u"259"},
      {0x7FFFFFFFu, u"2147483647"},
      {0x80000000u, u"0x80000000"},
      {0x80000003u, u"0x80000003"},  // a breakpoint
      {0xC0000005u, u"0xC0000005"},  // an access violation
      {0xC000013Au, u"0xC000013A"},  // ended by Ctrl+C
      {0xFFFFFFFFu, u"0xFFFFFFFF"},  // exit(-1)
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, ExitCodeText(c.code)) << c.code;
}

TEST(RunResult, ColumnTextRedRowForEachOutcome) {
  const TDateTime start = EncodeDateTime({2024, 5, 1, 12, 0, 0, 0});
  // One millisecond short of 13 minutes after the start, so the 12 in the column shows that
  // minutes are cut down, not rounded. A start later than this moment gives 0, not a negative
  // number.
  const TDateTime now = EncodeDateTime({2024, 5, 1, 12, 12, 59, 999});
  const struct {
    LastRunResult result;
    const char16_t* text;
    bool red;
  } cases[] = {
      {{TRunOutcome::roNone, 0, 0}, u"", false},
      {{TRunOutcome::roRunning, 0, start}, u"実行中 12分", false},
      {{TRunOutcome::roRunning, 0, now}, u"実行中 0分", false},
      {{TRunOutcome::roRunning, 0, now + 1}, u"実行中 0分", false},  // clock set back
      {{TRunOutcome::roExited, 0, start}, u"0", false},
      {{TRunOutcome::roExited, 3, start}, u"3", true},
      {{TRunOutcome::roExited, 0xC0000005u, start}, u"0xC0000005", true},
      {{TRunOutcome::roStopped, 0, start}, u"強制終了", true},
      {{TRunOutcome::roStopped, 1, start}, u"強制終了", true},
      {{TRunOutcome::roLaunchFailed, 0, start}, u"起動失敗", true},
      {{TRunOutcome::roNotFollowed, 0, start}, u"―", false},
  };
  for (const auto& c : cases) {
    const int outcome = static_cast<int>(c.result.outcome);
    EXPECT_EQ(c.text, ResultColumnText(c.result, now)) << outcome;
    // For roExited the code decides: 0 is plain, 3 is red. roStopped and roLaunchFailed are red
    // even with code 0, while roNotFollowed stays plain because its result is not known.
    EXPECT_EQ(c.red, ShowsAsFailed(c.result)) << outcome;
  }
  // Names the dash by its number, as several dashes look alike in source text.
  EXPECT_EQ(u"\u2015", ResultColumnText({TRunOutcome::roNotFollowed, 0, 0}, now));
}

// The balloon is for a run that failed by itself or hung: a run ended for a
// new one or by the user was meant to end.
TEST(RunResult, FailureNoticeForAnExitCodeOrTheTimeLimit) {
  // The cause goes before the exit code: a run over its time limit raises the notice even with
  // code 0, and one ended by the user raises none even with code 1. The code counts only when
  // there is no cause.
  const struct {
    std::uint32_t exitCode;
    TStopCause cause;
    bool notice;
  } cases[] = {
      {0, TStopCause::scNone, false},          {1, TStopCause::scNone, true},
      {0xC0000005u, TStopCause::scNone, true}, {1, TStopCause::scTimeLimit, true},
      {0, TStopCause::scTimeLimit, true},      {1, TStopCause::scNewRunDue, false},
      {1, TStopCause::scUser, false},
  };
  for (const auto& c : cases) {
    EndedRun ended;
    ended.taskName = "t";
    ended.exitCode = c.exitCode;
    ended.stopCause = c.cause;
    EXPECT_EQ(c.notice, RaisesFailureNotice(ended))
        << c.exitCode << ' ' << static_cast<int>(c.cause);
  }
}

}  // namespace
}  // namespace zarn
