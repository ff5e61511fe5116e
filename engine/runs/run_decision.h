#pragma once

#include <cstdint>

#include "engine/runs/if_running.h"

namespace zarn {

// What a launch does about the task's run in progress.
enum class TDueAction : std::uint8_t {
  daLaunch,          // launch (nothing runs, or parallel)
  daSkip,            // launch nothing: still running
  daQueue,           // launch when the run in progress ends
  daSkipQueued,      // launch nothing: a queued launch already waits
  daStopThenLaunch,  // end the run in progress, then launch
  daAsk,             // a run by hand: ask the user whether to start another copy
};

// The rule for a due minute, given the task's "ifrunning", whether one of its
// runs is in progress and whether a launch already waits for it.
TDueAction DecideDueMinute(TIfRunning rule, bool running, bool queued);
// The same for a run by hand from the window, where skip asks instead.
TDueAction DecideRunByHand(TIfRunning rule, bool running, bool queued);

}  // namespace zarn
