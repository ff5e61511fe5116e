/*
 * Builds the run log's lines from plain values, without the task's name. StoppedText picks the
 * line for a stop by its cause, and DueActionText the line for a decision; both answer an empty
 * string when there is nothing to log.
 */
#include "engine/runs/run_log_texts.h"

namespace zarn {

std::string EndedText(std::uint32_t exitCode, std::int64_t seconds) {
  return "ended: exit code " + std::to_string(exitCode) + " after " + std::to_string(seconds) +
         " s.";
}

std::string SkippedStillRunningText(std::string_view startText) {
  return "skipped: still running since " + std::string(startText) + ".";
}

std::string StoppedTimeLimitText(std::int32_t minutes) {
  return "stopped: ran longer than " + std::to_string(minutes) + " min.";
}

// limitMinutes counts only for scTimeLimit; the other causes ignore it.
std::string StoppedText(TStopCause cause, std::int32_t limitMinutes, bool processAlone) {
  std::string text;
  switch (cause) {
    case TStopCause::scNewRunDue:
      text = kStoppedNewRunDueText;
      break;
    case TStopCause::scTimeLimit:
      text = StoppedTimeLimitText(limitMinutes);
      break;
    case TStopCause::scUser:
      text = kStoppedByUserText;
      break;
    case TStopCause::scNone:
      // Returns before the suffix is added, so a run that was not stopped never gets a line made
      // of the suffix alone.
      return text;
  }
  if (processAlone) text += kProcessAloneSuffix;
  return text;
}

std::string DueActionText(TDueAction action, std::string_view runningSinceText) {
  switch (action) {
    case TDueAction::daSkip:
      return SkippedStillRunningText(runningSinceText);
    case TDueAction::daSkipQueued:
      return std::string(kSkippedQueueFullText);
    case TDueAction::daQueue:
      return std::string(kQueuedText);
    case TDueAction::daLaunch:
    case TDueAction::daStopThenLaunch:
    case TDueAction::daAsk:
      // These log nothing here, so runningSinceText matters for daSkip alone.
      break;
  }
  return {};
}

}  // namespace zarn
