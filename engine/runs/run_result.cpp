/*
 * Turns a task's last run into the result column's text and colour, and decides which ended runs
 * deserve a notice.
 */
#include "engine/runs/run_result.h"

#include "engine/format.h"

namespace zarn {
namespace {

// Copies char by char, which is right only for ASCII; the callers pass digits and hexadecimal.
std::u16string Widened(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

}  // namespace

std::u16string ExitCodeText(std::uint32_t exitCode) {
  // 2147483647 still shows in decimal; one more shows as 0x80000000, and a program's -1 as
  // 0xFFFFFFFF.
  if (exitCode >= kFirstHexExitCode) {
    return Widened(Format("0x%08X", static_cast<unsigned>(exitCode)));
  }
  return Widened(std::to_string(exitCode));
}

std::u16string ResultColumnText(const LastRunResult& result, TDateTime now) {
  switch (result.outcome) {
    case TRunOutcome::roRunning: {
      // Cut down twice, so 119 s shows as 1; a clock set back shows 0.
      const std::int64_t minutes = ElapsedSeconds(result.start, now) / 60;
      return u"実行中 " + Widened(std::to_string(minutes)) + u"分";
    }
    case TRunOutcome::roExited:
      return ExitCodeText(result.exitCode);
    case TRunOutcome::roStopped:
      return u"強制終了";
    case TRunOutcome::roLaunchFailed:
      return u"起動失敗";
    case TRunOutcome::roNotFollowed:
      return u"―";
    case TRunOutcome::roNone:
      break;
  }
  return {};
}

bool ShowsAsFailed(const LastRunResult& result) {
  switch (result.outcome) {
    case TRunOutcome::roExited:
      return result.exitCode != 0;
    case TRunOutcome::roStopped:
    case TRunOutcome::roLaunchFailed:
      return true;
    case TRunOutcome::roNone:
    case TRunOutcome::roRunning:
    case TRunOutcome::roNotFollowed:
      break;
  }
  return false;
}

bool RaisesFailureNotice(const EndedRun& ended) {
  if (ended.stopCause == TStopCause::scNone) return ended.exitCode != 0;
  // A stop by the user or for a new run raises no notice, though ShowsAsFailed still marks the
  // stopped run.
  return ended.stopCause == TStopCause::scTimeLimit;
}

}  // namespace zarn
