/*
 * Checks what is done with a task that comes due or is run by hand, given its rule, whether a run
 * of it is in progress and whether a launch already waits. One table row feeds both decisions, so
 * their differences stand side by side.
 */
#include "engine/runs/run_decision.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

constexpr TIfRunning kParallel = TIfRunning::irParallel;
constexpr TIfRunning kSkip = TIfRunning::irSkip;
constexpr TIfRunning kQueue = TIfRunning::irQueue;
constexpr TIfRunning kStop = TIfRunning::irStop;

constexpr TDueAction kLaunch = TDueAction::daLaunch;

struct DecisionCase {
  TIfRunning rule;
  bool running;
  // True only in rows where running is true, as a launch waits for a run in progress. That leaves
  // three states for four rules, twelve rows.
  bool queued;
  TDueAction dueMinute;
  TDueAction byHand;
};

// Every rule over every state: nothing in progress always launches; by hand
// only skip differs, asking instead.
constexpr DecisionCase kCases[] = {
    {kParallel, false, false, kLaunch, kLaunch},
    {kSkip, false, false, kLaunch, kLaunch},
    {kQueue, false, false, kLaunch, kLaunch},
    {kStop, false, false, kLaunch, kLaunch},
    {kParallel, true, false, kLaunch, kLaunch},
    {kSkip, true, false, TDueAction::daSkip, TDueAction::daAsk},
    {kQueue, true, false, TDueAction::daQueue, TDueAction::daQueue},
    {kStop, true, false, TDueAction::daStopThenLaunch, TDueAction::daStopThenLaunch},
    {kParallel, true, true, kLaunch, kLaunch},
    {kSkip, true, true, TDueAction::daSkip, TDueAction::daAsk},
    {kQueue, true, true, TDueAction::daSkipQueued, TDueAction::daSkipQueued},
    {kStop, true, true, TDueAction::daStopThenLaunch, TDueAction::daStopThenLaunch},
};

class RunDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(RunDecisionTest, DueMinuteAndRunByHand) {
  const DecisionCase& c = GetParam();
  // The queued flag matters to the queue rule alone: with a run in progress, kQueue gives daQueue
  // at first and daSkipQueued once a launch waits, so launches do not pile up.
  EXPECT_EQ(c.dueMinute, DecideDueMinute(c.rule, c.running, c.queued));
  EXPECT_EQ(c.byHand, DecideRunByHand(c.rule, c.running, c.queued));
}

INSTANTIATE_TEST_SUITE_P(EveryRuleAndState, RunDecisionTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace zarn
