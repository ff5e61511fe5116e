/*
 * Turns a task's ifrunning rule and the state of its runs into one action. With no run in progress
 * that is a launch, whatever the rule.
 */
#include "engine/runs/run_decision.h"

namespace zarn {

TDueAction DecideDueMinute(TIfRunning rule, bool running, bool queued) {
  if (!running) return TDueAction::daLaunch;
  switch (rule) {
    case TIfRunning::irSkip:
      return TDueAction::daSkip;
    case TIfRunning::irQueue:
      return queued ? TDueAction::daSkipQueued : TDueAction::daQueue;
    case TIfRunning::irStop:
      return TDueAction::daStopThenLaunch;
    case TIfRunning::irParallel:
      break;
  }
  return TDueAction::daLaunch;
}

TDueAction DecideRunByHand(TIfRunning rule, bool running, bool queued) {
  const TDueAction due = DecideDueMinute(rule, running, queued);
  // Only daSkip becomes a question; daSkipQueued stays a refusal without asking.
  return due == TDueAction::daSkip ? TDueAction::daAsk : due;
}

}  // namespace zarn
