/*
 * Checks the wording of the log lines about runs, both the fixed texts and those that take in a
 * number or a start time. Stop causes and due actions are each turned into a line, with an empty
 * text where there is nothing to log.
 */
#include "engine/runs/run_log_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace zarn {
namespace {

TEST(RunLogTexts, EachLineByteForByte) {
  // Exit codes are written as unsigned decimals, so 0xC0000005 gives 3221225477, neither negative
  // nor in hex. A start time goes in just as it is given, even when it is a date alone.
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {EndedText(0, 0), "ended: exit code 0 after 0 s."},
      {EndedText(3, 75), "ended: exit code 3 after 75 s."},
      {EndedText(0xC0000005u, 2), "ended: exit code 3221225477 after 2 s."},
      {EndedText(0xFFFFFFFFu, 2592000), "ended: exit code 4294967295 after 2592000 s."},
      {SkippedStillRunningText("2024/05/01 12:00:00"),
       "skipped: still running since 2024/05/01 12:00:00."},
      {SkippedStillRunningText("2024/05/01"), "skipped: still running since 2024/05/01."},
      {std::string(kStoppedNewRunDueText), "stopped: a new run is due."},
      {StoppedTimeLimitText(30), "stopped: ran longer than 30 min."},
      {StoppedTimeLimitText(43200), "stopped: ran longer than 43200 min."},
      {std::string(kStoppedByUserText), "stopped: by the user."},
      {std::string(kStillRunningAtExitText), "still running at exit."},
      {std::string(kSkippedQueueFullText), "skipped: a queued run already waits."},
      {std::string(kQueuedText), "queued: runs when the run in progress ends."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.text);
}

TEST(RunLogTexts, StopLineForEachCauseWithTheSuffixWhenOnlyTheProcessEnded) {
  // It begins with a blank because it follows the full stop of the finished line.
  const std::string alone = " (only the process: the system refused the job object)";
  const struct {
    TStopCause cause;
    const char* text;
  } cases[] = {
      {TStopCause::scNewRunDue, "stopped: a new run is due."},
      {TStopCause::scTimeLimit, "stopped: ran longer than 5 min."},
      {TStopCause::scUser, "stopped: by the user."},
  };
  for (const auto& c : cases) {
    // The limit of 5 shows up in the time limit line only; the other two causes leave it out.
    EXPECT_EQ(c.text, StoppedText(c.cause, 5, false));
    EXPECT_EQ(c.text + alone, StoppedText(c.cause, 5, true));
  }
  // Without a cause there is no line, and the suffix is not written on its own either.
  EXPECT_EQ("", StoppedText(TStopCause::scNone, 5, true));
}

TEST(RunLogTexts, ADecisionLogsItsSkipOrQueueBeforeAnyLaunch) {
  // The start time is used by daSkip alone. daStopThenLaunch gives no text here, as a stop has its
  // own line from StoppedText.
  const struct {
    TDueAction action;
    const char* text;
  } cases[] = {
      {TDueAction::daSkip, "skipped: still running since 2024/05/01 9:30:00."},
      {TDueAction::daSkipQueued, "skipped: a queued run already waits."},
      {TDueAction::daQueue, "queued: runs when the run in progress ends."},
      {TDueAction::daLaunch, ""},
      {TDueAction::daStopThenLaunch, ""},
      {TDueAction::daAsk, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, DueActionText(c.action, "2024/05/01 9:30:00"))
        << static_cast<int>(c.action);
  }
}

}  // namespace
}  // namespace zarn
