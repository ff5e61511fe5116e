/*
 * Checks the book of runs in progress. Add enters a run with its id, task name, start and optional
 * limit in minutes, and End takes it out and answers its record. In between, MarkStopped notes why
 * a run is being ended, Queue holds one launch for a task, and NextDeadline and PastDeadline tell
 * which runs are over their limit. The tests pass the moments in, so none of them has to wait for
 * real time.
 */
#include "engine/runs/run_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

// Makes an id stand out from the exit codes and limits beside it in a call.
constexpr TRunId operator""_run(unsigned long long id) { return TRunId{id}; }

class RunBookTest : public ::testing::Test {
 protected:
  // Moments from 2024-05-01 12:00:00 on, in milliseconds.
  static TDateTime At(std::int64_t ms) { return FromMilliseconds(kNoonMs + ms); }

  // 45413 is the day number of 2024-05-01 counted from 1899-12-30. Moments are added up in whole
  // milliseconds and converted once, so equal offsets give equal values and can be compared with
  // EXPECT_EQ.
  static constexpr std::int64_t kNoonMs = (45413 * kMsPerDay) + 12 * kMsPerHour;
  RunBook book;
};

TEST_F(RunBookTest, EndAnswersTheRunsRecordOnce) {
  ASSERT_TRUE(book.Add("backup", 7_run, At(0), std::nullopt));
  EXPECT_TRUE(book.IsRunning("backup"));
  EXPECT_EQ(1u, book.RunCount());

  const std::optional<EndedRun> ended = book.End(7_run, 3, At(75 * kMsPerSecond + 999));
  ASSERT_TRUE(ended);
  EXPECT_EQ("backup", ended->taskName);
  EXPECT_EQ(At(0), ended->start);
  EXPECT_EQ(3u, ended->exitCode);
  EXPECT_EQ(75, ended->seconds);  // whole seconds, cut down
  EXPECT_EQ(TStopCause::scNone, ended->stopCause);
  EXPECT_FALSE(ended->launchQueued);

  EXPECT_FALSE(book.IsRunning("backup"));
  EXPECT_EQ(0u, book.RunCount());
  // The first End removed the run, so a second report of the same id gets an empty answer.
  EXPECT_FALSE(book.End(7_run, 3, At(80 * kMsPerSecond)));
  EXPECT_TRUE(book.TasksInProgress().empty());
}

TEST_F(RunBookTest, RefusesARunNotFollowedAndAnIdItHolds) {
  // Both refused runs carry a limit of 5, so the empty NextDeadline below shows that a refusal
  // leaves no deadline behind. The run that already held the id keeps its record.
  EXPECT_FALSE(book.Add("doc", kNotFollowed, At(0), 5));
  EXPECT_FALSE(book.IsRunning("doc"));
  ASSERT_TRUE(book.Add("a", 1_run, At(0), std::nullopt));
  EXPECT_FALSE(book.Add("b", 1_run, At(1000), 5));
  EXPECT_FALSE(book.IsRunning("b"));
  EXPECT_FALSE(book.NextDeadline());
  EXPECT_EQ("a", book.End(1_run, 0, At(2000))->taskName);
}

TEST_F(RunBookTest, ExitCodesKeepAllTheirBits) {
  // Id 1 is used again on each turn, which works because End frees it. Read as signed 32-bit
  // numbers, the last two codes would be negative.
  for (const std::uint32_t code : {0u, 1u, 0x7FFFFFFFu, 0xC0000005u, 0xFFFFFFFFu}) {
    ASSERT_TRUE(book.Add("t", 1_run, At(0), std::nullopt));
    EXPECT_EQ(code, book.End(1_run, code, At(0))->exitCode);
  }
}

// The book knows runs by task name: a reload's new task of the same name
// (a different string object) finds the runs of the old one.
TEST_F(RunBookTest, SeveralRunsOfATaskByNameWithTheirOldestStart) {
  // The later run is added first, so answers given in order of addition would fail both
  // OldestStart and RunsOf.
  ASSERT_TRUE(book.Add("copy", 11_run, At(60 * kMsPerSecond), std::nullopt));
  ASSERT_TRUE(book.Add("copy", 10_run, At(0), std::nullopt));
  ASSERT_TRUE(book.Add("other", 12_run, At(30 * kMsPerSecond), std::nullopt));
  const std::string reloadedName = std::string("co") + "py";
  EXPECT_TRUE(book.IsRunning(reloadedName));
  EXPECT_EQ(At(0), book.OldestStart(reloadedName));
  EXPECT_EQ((std::vector<TRunId>{10_run, 11_run}), book.RunsOf(reloadedName));
  EXPECT_EQ((std::vector<std::string>{"copy", "other"}), book.TasksInProgress());

  book.End(10_run, 0, At(90 * kMsPerSecond));
  EXPECT_TRUE(book.IsRunning("copy"));
  EXPECT_EQ(At(60 * kMsPerSecond), book.OldestStart("copy"));
  book.End(11_run, 0, At(90 * kMsPerSecond));
  EXPECT_FALSE(book.IsRunning("copy"));
  EXPECT_FALSE(book.OldestStart("copy"));
  EXPECT_TRUE(book.RunsOf("copy").empty());
  EXPECT_EQ((std::vector<std::string>{"other"}), book.TasksInProgress());
  // Names match whole: neither a shorter name nor one with a trailing blank finds "copy".
  EXPECT_FALSE(book.IsRunning("cop"));
  EXPECT_FALSE(book.IsRunning("copy "));
}

TEST_F(RunBookTest, OneQueuedLaunchWaitsForTheLastRunOfItsTask) {
  EXPECT_FALSE(book.Queue("job"));  // nothing to wait for
  ASSERT_TRUE(book.Add("job", 1_run, At(0), std::nullopt));
  ASSERT_TRUE(book.Add("job", 2_run, At(1000), std::nullopt));
  EXPECT_FALSE(book.IsQueued("job"));
  EXPECT_TRUE(book.Queue("job"));
  // Queue answers false for two reasons: no run to wait for, or, as here, a launch that already
  // waits.
  EXPECT_FALSE(book.Queue("job"));
  EXPECT_TRUE(book.IsQueued("job"));
  EXPECT_FALSE(book.IsQueued("other"));

  // Run 2 is still going, so the queued launch stays. The End of the last run answers launchQueued
  // and clears it in the same step, so whoever calls End has to act on that answer: it is not
  // given twice.
  EXPECT_FALSE(book.End(1_run, 0, At(5000))->launchQueued);
  EXPECT_TRUE(book.IsQueued("job"));
  EXPECT_TRUE(book.End(2_run, 0, At(6000))->launchQueued);
  EXPECT_FALSE(book.IsQueued("job"));

  // The queue went with the run it waited for.
  ASSERT_TRUE(book.Add("job", 3_run, At(7000), std::nullopt));
  EXPECT_FALSE(book.IsQueued("job"));
  EXPECT_FALSE(book.End(3_run, 0, At(8000))->launchQueued);
}

TEST_F(RunBookTest, ARunIsPastItsDeadlineFromItsExactMinute) {
  ASSERT_TRUE(book.Add("slow", 1_run, At(0), 5));
  const std::int64_t limitMs = 5 * kMsPerMinute;
  EXPECT_EQ(At(limitMs), book.NextDeadline());
  EXPECT_TRUE(book.PastDeadline(At(limitMs - 1)).empty());
  // PastDeadline removes nothing: the same run is answered on each turn, until it is marked
  // stopped or ends.
  for (const std::int64_t ms : {limitMs, limitMs + 1, limitMs + kMsPerHour}) {
    const std::vector<OverdueRun> overdue = book.PastDeadline(At(ms));
    ASSERT_EQ(1u, overdue.size());
    EXPECT_EQ(1_run, overdue[0].id);
    EXPECT_EQ("slow", overdue[0].taskName);
    EXPECT_EQ(5, overdue[0].limitMinutes);
  }
}

TEST_F(RunBookTest, DeadlinesComeEarliestFirstAndGoWithTheStop) {
  // Counted from noon, "long" is due at 60 minutes, "short" at 1 + 2 = 3, "late" at 3, and "free"
  // never. Runs 2 and 4 tie at 3 minutes, and run 2 is expected first.
  ASSERT_TRUE(book.Add("long", 1_run, At(0), 60));
  ASSERT_TRUE(book.Add("short", 2_run, At(kMsPerMinute), 2));
  ASSERT_TRUE(book.Add("free", 3_run, At(0), std::nullopt));
  ASSERT_TRUE(book.Add("late", 4_run, At(0), 3));
  EXPECT_EQ(At(3 * kMsPerMinute), book.NextDeadline());

  const std::vector<OverdueRun> overdue = book.PastDeadline(At(2 * kMsPerHour));
  ASSERT_EQ(3u, overdue.size());
  EXPECT_EQ(2_run, overdue[0].id);
  EXPECT_EQ(4_run, overdue[1].id);
  EXPECT_EQ(1_run, overdue[2].id);

  // A marked run loses its deadline, so a later pass does not stop it again, but it stays in the
  // book. The next deadline is still 3 minutes because run 4 has the same one.
  book.MarkStopped(2_run, TStopCause::scTimeLimit);
  book.MarkStopped(99_run, TStopCause::scUser);  // not in the book: nothing
  EXPECT_EQ(At(3 * kMsPerMinute), book.NextDeadline());
  EXPECT_EQ(2u, book.PastDeadline(At(2 * kMsPerHour)).size());
  EXPECT_TRUE(book.IsRunning("short"));  // until the system reports its end

  // The run started at 60 s and ends at 182 s, which gives the 122 seconds below.
  const std::optional<EndedRun> ended = book.End(2_run, 1, At(3 * kMsPerMinute + 2000));
  ASSERT_TRUE(ended);
  EXPECT_EQ(TStopCause::scTimeLimit, ended->stopCause);
  EXPECT_EQ(122, ended->seconds);

  book.End(4_run, 0, At(0));
  EXPECT_EQ(At(kMsPerHour), book.NextDeadline());
  book.MarkStopped(1_run, TStopCause::scNewRunDue);
  // What is left is run 3, which has no limit, and run 1, which is already being stopped.
  EXPECT_FALSE(book.NextDeadline());
  EXPECT_TRUE(book.PastDeadline(At(kMsPerDay)).empty());
  EXPECT_EQ(TStopCause::scNewRunDue, book.End(1_run, 1, At(kMsPerHour))->stopCause);
}

// A reload that changes a task's limit re-aims its runs from their own
// starts; runs being ended keep their course.
TEST_F(RunBookTest, ANewTimeLimitCountsFromEachRunsStart) {
  ASSERT_TRUE(book.Add("t", 1_run, At(0), 30));
  ASSERT_TRUE(book.Add("t", 2_run, At(10 * kMsPerMinute), std::nullopt));
  ASSERT_TRUE(book.Add("t", 3_run, At(0), std::nullopt));
  ASSERT_TRUE(book.Add("u", 4_run, At(0), 60));
  book.MarkStopped(3_run, TStopCause::scUser);

  // Run 1 is now due at minute 5 and run 2 at 10 + 5 = 15, so both are overdue at minute 20. Run 3
  // is already being stopped and gets no deadline; the task "u" keeps its 60 minutes.
  book.SetTimeLimit("t", 5);
  EXPECT_EQ(At(5 * kMsPerMinute), book.NextDeadline());
  const std::vector<OverdueRun> overdue = book.PastDeadline(At(20 * kMsPerMinute));
  ASSERT_EQ(2u, overdue.size());
  EXPECT_EQ(1_run, overdue[0].id);
  EXPECT_EQ(2_run, overdue[1].id);
  EXPECT_EQ(5, overdue[1].limitMinutes);

  book.SetTimeLimit("t", std::nullopt);
  EXPECT_EQ(At(kMsPerHour), book.NextDeadline());
  // A name without runs changes nothing.
  book.SetTimeLimit("gone", 1);
  EXPECT_EQ(At(kMsPerHour), book.NextDeadline());
  EXPECT_EQ(TStopCause::scUser, book.End(3_run, 1, At(0))->stopCause);
}

TEST(ElapsedSeconds, WholeSecondsCutDownAndNeverBelowZero) {
  // The start has 500 ms of its own, so a second is full at .500: an end at 31.499 is 999 ms later
  // and gives 0, one at 31.500 gives 1. Counting by the clock's seconds alone would get the first
  // of these wrong.
  const TDateTime start = EncodeDateTime({2024, 5, 1, 23, 59, 30, 500});
  const struct {
    DateTimeParts end;
    std::int64_t seconds;
  } cases[] = {
      {{2024, 5, 1, 23, 59, 30, 500}, 0},
      {{2024, 5, 1, 23, 59, 31, 499}, 0},
      {{2024, 5, 1, 23, 59, 31, 500}, 1},
      {{2024, 5, 2, 0, 0, 30, 499}, 59},
      {{2024, 5, 2, 0, 1, 30, 500}, 120},
      {{2024, 5, 31, 23, 59, 30, 500}, 30LL * 24 * 3600},
      {{2024, 5, 1, 23, 0, 0, 0}, 0},  // the clock went back
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.seconds, ElapsedSeconds(start, EncodeDateTime(c.end)))
        << c.end.day << ' ' << c.end.hour << ':' << c.end.minute << ':' << c.end.second;
  }
}

}  // namespace
}  // namespace zarn
