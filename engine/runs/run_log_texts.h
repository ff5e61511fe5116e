#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runs/run_book.h"
#include "engine/runs/run_decision.h"

namespace zarn {

// The run log's texts of following a run, each after the task's name and a
// tab. The manager joins them; nothing else spells them.

inline constexpr std::string_view kStoppedNewRunDueText = "stopped: a new run is due.";
inline constexpr std::string_view kStoppedByUserText = "stopped: by the user.";
inline constexpr std::string_view kStillRunningAtExitText = "still running at exit.";
inline constexpr std::string_view kSkippedQueueFullText = "skipped: a queued run already waits.";
inline constexpr std::string_view kQueuedText = "queued: runs when the run in progress ends.";
// After a stop line when the system refused the job object, so that the
// programs the run started may still be running.
inline constexpr std::string_view kProcessAloneSuffix =
    " (only the process: the system refused the job object)";

// "ended: exit code 3 after 75 s."; the code as an unsigned number.
std::string EndedText(std::uint32_t exitCode, std::int64_t seconds);
// "skipped: still running since 2024/05/01 12:00:00." with the run's start
// in the default date-time text.
std::string SkippedStillRunningText(std::string_view startText);
// "stopped: ran longer than 30 min."
std::string StoppedTimeLimitText(std::int32_t minutes);
// The stop line for a cause (none for scNone), with the suffix when only
// the process could be ended.
std::string StoppedText(TStopCause cause, std::int32_t limitMinutes, bool processAlone);
// The line a due minute's decision logs before anything is launched: the
// skips and the queue (the stop's line comes with the stop); none for a
// launch or a question.
std::string DueActionText(TDueAction action, std::string_view runningSinceText);

}  // namespace zarn
