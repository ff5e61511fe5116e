#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "engine/runs/run_log_texts.h"
#include "engine/runs/run_result.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/task_text.h"

namespace zarn {
namespace {

// A deadline timer goes through the message loop first, and is aimed again
// at least once an hour, so that a clock set forward is seen within it.
constexpr std::int64_t kMinimumDeadlineDelayMs = 100;
constexpr std::int64_t kMaximumDeadlineDelayMs = 60 * kMsPerMinute;
// The first run failure waits this long for the others ending with it, so
// that one notice counts them all.
constexpr std::int64_t kRunNoticeGatherMs = 2 * kMsPerSecond;
constexpr std::int64_t kRunNoticeSpacingMs = kMsPerMinute;

bool Launches(TDueAction action) {
  return action == TDueAction::daLaunch || action == TDueAction::daStopThenLaunch;
}

// Whether the launch Execute just made was counted as one the shell refused.
bool LaunchRefused(const TCronTask& task, std::int32_t runsBefore) {
  return task.RunCount() != runsBefore && !ShellSucceeded(task.ResultCode());
}

}  // namespace

void TZarnManage::FollowRun(const TCronTask& task, TRunId run) {
  if (!FRunBook.Add(task.Name(), run, task.LastRun(), task.TimeLimit())) return;
  if (task.TimeLimit()) AimDeadlineTimer();
}

bool TZarnManage::HasRunInProgress(const TCronTask& task) const {
  return FRunBook.IsRunning(task.Name());
}

TDueAction TZarnManage::RunByHandDecision(const TCronTask& task) const {
  return DecideRunByHand(task.IfRunning(), FRunBook.IsRunning(task.Name()),
                         FRunBook.IsQueued(task.Name()));
}

void TZarnManage::ExecuteByHand(TCronTask& task, bool anotherCopy) {
  const BusyScope busy(*this);
  const std::uint64_t listed = FTasksGeneration;
  TDueAction action = RunByHandDecision(task);
  if (action == TDueAction::daAsk) action = anotherCopy ? TDueAction::daLaunch : TDueAction::daSkip;
  Apply(task, action);
  if (Launches(action) && FTasksGeneration == listed) FSchedule.lastTask = &task;
}

// A due task of a check. Parallel, the default, asks the book nothing.
void TZarnManage::RunDue(TCronTask& task) {
  const TDueAction action = task.IfRunning() == TIfRunning::irParallel
                                ? TDueAction::daLaunch
                                : DecideDueMinute(task.IfRunning(), FRunBook.IsRunning(task.Name()),
                                                  FRunBook.IsQueued(task.Name()));
  if (Launches(action)) FSchedule.lastTask = &task;
  Apply(task, action);
}

void TZarnManage::Apply(TCronTask& task, TDueAction action) {
  switch (action) {
    case TDueAction::daStopThenLaunch:
      StopRuns(task.Name(), TStopCause::scNewRunDue);
      [[fallthrough]];
    case TDueAction::daLaunch:
      task.Execute();
      return;
    case TDueAction::daQueue:
      FRunBook.Queue(task.Name());
      break;
    case TDueAction::daSkip:
    case TDueAction::daSkipQueued:
    case TDueAction::daAsk:
      break;
  }
  const std::optional<TDateTime> since = FRunBook.OldestStart(task.Name());
  // A question not asked skips.
  if (action == TDueAction::daAsk) action = TDueAction::daSkip;
  LogTaskLine(task.Name(),
              DueActionText(action, since ? FSystem.DateTimeText(*since) : std::string()));
}

bool TZarnManage::StopRun(const TCronTask& task) {
  const BusyScope busy(*this);
  const bool stopped = StopRuns(task.Name(), TStopCause::scUser);
  OnUpdate();
  return stopped;
}

bool TZarnManage::StopRuns(const std::string& taskName, TStopCause cause) {
  bool stopped = false;
  for (const TRunId run : FRunBook.RunsOf(taskName)) {
    // A run already being ended is ended once.
    if (FRunBook.Stopping(run)) continue;
    stopped = StopOne(run, taskName, cause, 0) || stopped;
  }
  AimDeadlineTimer();
  return stopped;
}

bool TZarnManage::StopOne(TRunId run, const std::string& taskName, TStopCause cause,
                          std::int32_t limitMinutes) {
  const TStopOutcome outcome = FRunWatcher->Stop(run);
  // A run the watcher could not end keeps its own end, and no deadline.
  FRunBook.MarkStopped(run, outcome == TStopOutcome::soNothing ? TStopCause::scNone : cause);
  if (outcome == TStopOutcome::soNothing) return false;
  LogTaskLine(taskName, StoppedText(cause, limitMinutes, outcome == TStopOutcome::soProcessOnly));
  return true;
}

// The two timers of runs are made when first needed: a schedule without
// time limits or failing runs keeps the one timer of the checks.
ITimer& TZarnManage::DeadlineTimer() {
  if (!FDeadlineTimer) FDeadlineTimer = FSystem.CreateTimer([this] { StopOverdueRuns(); });
  return *FDeadlineTimer;
}

ITimer& TZarnManage::NoticeTimer() {
  if (!FNoticeTimer) FNoticeTimer = FSystem.CreateTimer([this] { TellRunFailures(); });
  return *FNoticeTimer;
}

void TZarnManage::StopOverdueRuns() {
  const BusyScope busy(*this);
  DeadlineTimer().SetEnabled(false);
  FAimedDeadline.reset();
  if (FreePending()) return;
  bool stopped = false;
  for (const OverdueRun& run : FRunBook.PastDeadline(FSystem.Now())) {
    stopped = StopOne(run.id, run.taskName, TStopCause::scTimeLimit, run.limitMinutes) || stopped;
  }
  AimDeadlineTimer();
  if (stopped) OnUpdate();
}

void TZarnManage::AimDeadlineTimer() {
  const std::optional<TDateTime> next = FreePending() ? std::nullopt : FRunBook.NextDeadline();
  if (next == FAimedDeadline) return;
  // Left unset until armed, so that a refused timer is tried again.
  FAimedDeadline.reset();
  if (!next) {
    if (FDeadlineTimer) FDeadlineTimer->SetEnabled(false);
    return;
  }
  ITimer& timer = DeadlineTimer();
  timer.SetEnabled(false);
  const std::int64_t delay = std::clamp(ToMilliseconds(*next) - WallMs(), kMinimumDeadlineDelayMs,
                                        kMaximumDeadlineDelayMs);
  timer.SetInterval(static_cast<std::uint32_t>(delay));
  timer.SetEnabled(true);
  FAimedDeadline = next;
}

void TZarnManage::RunEnded(TRunId run, std::uint32_t exitCode) {
  // The owner may let the manager go in a message below; it goes when this
  // ends, and nothing here touches it after that.
  const BusyScope busy(*this);
  const TDateTime end = FSystem.Now();
  const std::optional<EndedRun> ended = FRunBook.End(run, exitCode, end);
  if (!ended) return;
  TCronTask* const task = ListedTask(ended->taskName);
  if (task) task->RunEnded(run, *ended, end);
  // Whatever fails below, the rest is still done; the first failure leaves.
  std::exception_ptr failure;
  const auto attempt = [&failure](auto&& step) {
    try {
      step();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  attempt([&] { AimDeadlineTimer(); });
  attempt([&] { LogTaskLine(ended->taskName, EndedText(exitCode, ended->seconds)); });
  if (RaisesFailureNotice(*ended)) {
    attempt([&] {
      GatherRunFailure({.task = task,
                        .generation = FTasksGeneration,
                        .name = ended->taskName,
                        .resultCode = 0,
                        .reason = {},
                        .ended = TRunEndFailure{exitCode, ended->stopCause}});
    });
  }
  if (ended->launchQueued && task && !FreePending()) attempt([&] { LaunchQueued(*task); });
  OnUpdate();
  if (failure) std::rethrow_exception(failure);
}

void TZarnManage::LaunchQueued(TCronTask& task) {
  const std::uint64_t generation = FTasksGeneration;
  FSchedule.lastTask = &task;
  const std::int32_t runs = task.RunCount();
  task.Execute();
  if (generation == FTasksGeneration && LaunchRefused(task, runs)) {
    GatherRunFailure({.task = &task,
                      .generation = generation,
                      .name = task.Name(),
                      .resultCode = task.ResultCode(),
                      .reason = {},
                      .ended = std::nullopt});
  }
}

void TZarnManage::GatherRunFailure(TCheckFailure failure) {
  FGatheredRunFailures.push_back(std::move(failure));
  if (NoticeTimer().Enabled() || FreePending()) return;
  const std::int64_t nowMs = WallMs();
  std::int64_t delay = kRunNoticeGatherMs;
  // A clock set back since the last notice counts as a minute gone.
  if (FLastRunNoticeMs && nowMs >= *FLastRunNoticeMs) {
    delay = std::max(delay, *FLastRunNoticeMs + kRunNoticeSpacingMs - nowMs);
  }
  NoticeTimer().SetInterval(static_cast<std::uint32_t>(delay));
  NoticeTimer().SetEnabled(true);
}

void TZarnManage::TellRunFailures() {
  NoticeTimer().SetEnabled(false);
  if (FGatheredRunFailures.empty()) return;
  FRunFailures = std::exchange(FGatheredRunFailures, {});
  FLastRunNoticeMs = WallMs();
  TellOwner(WM_RUNS_FAILED);
}

void TZarnManage::FollowListedTasks() {
  if (FRunBook.RunCount() == 0) return;
  for (const auto& task : FSchedule.tasks) {
    // A task put back after a refused save still knows its own runs.
    if (task->LastResult().outcome != TRunOutcome::roNone) continue;
    const auto newest = FRunBook.NewestRun(task->Name());
    if (!newest) continue;
    task->AdoptRun(newest->first, newest->second);
    FRunBook.SetTimeLimit(task->Name(), task->TimeLimit());
  }
  try {
    AimDeadlineTimer();
  } catch (...) {
    // Tried again at the next change of the book; a reading does not fail
    // for it.
  }
}

TCronTask* TZarnManage::ListedTask(std::string_view name) {
  if (FTasksByName.empty()) {
    FTasksByName.reserve(FSchedule.tasks.size());
    for (const auto& task : FSchedule.tasks) FTasksByName.emplace(task->Name(), task.get());
  }
  const auto found = FTasksByName.find(name);
  return found == FTasksByName.end() ? nullptr : found->second;
}

void TZarnManage::LogTaskLine(const std::string& taskName, std::string_view text) {
  // Names are kept in full; the log has one form for them.
  std::string line = TaskTextForLog(FSystem, taskName);
  line.append("\t").append(text);
  Logger(line);
}

// Closing ends no program Zarn started: each task still running says so.
void TZarnManage::EndFollowing() noexcept {
  try {
    for (const std::string& name : FRunBook.TasksInProgress()) {
      LogQuietly(name + "\t" + std::string(kStillRunningAtExitText));
    }
  } catch (...) {
    // The runs go on however the lines fare.
  }
  FRunWatcher.reset();
  FDeadlineTimer.reset();
  FNoticeTimer.reset();
}

}  // namespace zarn
