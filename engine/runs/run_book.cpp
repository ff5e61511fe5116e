/*
 * Keeps three linked containers in step: a count of runs and a queued flag per task, the runs by
 * id, each pointing at its task's entry, and an ordered set of deadlines. Add links a run into
 * them and End takes it out again. MarkStopped removes only the deadline, so a run being ended
 * still counts as running until End is called for it.
 */
#include "engine/runs/run_book.h"

#include <algorithm>

namespace zarn {

std::int64_t ElapsedSeconds(TDateTime from, TDateTime to) {
  // Division cuts down: 75.9 s gives 75.
  const std::int64_t ms = ToMilliseconds(to) - ToMilliseconds(from);
  return ms > 0 ? ms / kMsPerSecond : 0;
}

bool RunBook::Add(std::string_view taskName, TRunId id, TDateTime start,
                  std::optional<std::int32_t> limitMinutes) {
  // Checked before the task's entry is touched, so a refused id leaves no entry with a count of 0,
  // which IsRunning would take for a run.
  if (id == kNotFollowed || FRuns.count(id) != 0) return false;
  auto task = FTasks.find(taskName);
  if (task == FTasks.end()) task = FTasks.emplace(std::string(taskName), TaskRuns{}).first;
  ++task->second.running;
  Run& run = FRuns.emplace(id, Run{&*task, start}).first->second;
  SetDeadline(id, run, limitMinutes);
  return true;
}

std::optional<EndedRun> RunBook::End(TRunId id, std::uint32_t exitCode, TDateTime end) {
  const auto found = FRuns.find(id);
  if (found == FRuns.end()) return std::nullopt;
  Run& run = found->second;
  // The name is copied here because the task's entry, which owns it, may be erased below.
  EndedRun ended{run.task->first, run.start, exitCode, ElapsedSeconds(run.start, end),
                 run.stopCause};
  // Must come before the run is erased: a deadline left behind would make FRuns.at throw in
  // PastDeadline.
  DropDeadline(id, run);
  TaskRuns& task = run.task->second;
  // Only the task's last run hands over the queued launch. With two runs in progress the first End
  // leaves launchQueued false and the second sets it; the flag then goes with the entry, so it is
  // reported once.
  if (--task.running == 0) {
    ended.launchQueued = task.queued;
    // Leaves run.task dangling, so the run is erased next without reading it again.
    FTasks.erase(FTasks.find(std::string_view(run.task->first)));
  }
  FRuns.erase(found);
  return ended;
}

bool RunBook::IsRunning(std::string_view taskName) const {
  // An entry exists exactly while its count is above 0, so finding it is enough.
  return FTasks.find(taskName) != FTasks.end();
}

std::optional<TDateTime> RunBook::OldestStart(std::string_view taskName) const {
  std::optional<TDateTime> oldest;
  if (!IsRunning(taskName)) return oldest;
  for (const auto& [id, run] : FRuns) {
    if (run.task->first == taskName && (!oldest || run.start < *oldest)) oldest = run.start;
  }
  return oldest;
}

std::optional<std::pair<TRunId, TDateTime>> RunBook::NewestRun(std::string_view taskName) const {
  std::optional<std::pair<TRunId, TDateTime>> newest;
  if (!IsRunning(taskName)) return newest;
  for (const auto& [id, run] : FRuns) {
    if (run.task->first != taskName) continue;
    // Started in the same moment: the later start has the greater number.
    if (!newest || run.start > newest->second || (run.start == newest->second && id > newest->first)) {
      newest.emplace(id, run.start);
    }
  }
  return newest;
}

std::vector<TRunId> RunBook::RunsOf(std::string_view taskName) const {
  std::vector<std::pair<TDateTime, TRunId>> runs;
  if (IsRunning(taskName)) {
    for (const auto& [id, run] : FRuns) {
      if (run.task->first == taskName) runs.emplace_back(run.start, id);
    }
  }
  // Pairs compare by start, then by id, so runs started in the same moment come out in id order.
  std::sort(runs.begin(), runs.end());
  std::vector<TRunId> ids;
  ids.reserve(runs.size());
  for (const auto& [start, id] : runs) ids.push_back(id);
  return ids;
}

std::vector<std::string> RunBook::TasksInProgress() const {
  std::vector<std::string> names;
  names.reserve(FTasks.size());
  for (const auto& [name, task] : FTasks) names.push_back(name);
  // The hash map's own order is arbitrary.
  std::sort(names.begin(), names.end());
  return names;
}

bool RunBook::Queue(std::string_view taskName) {
  const auto task = FTasks.find(taskName);
  // The flag lives in the task's entry, so without a run in progress there is nowhere to keep it.
  if (task == FTasks.end() || task->second.queued) return false;
  task->second.queued = true;
  return true;
}

bool RunBook::IsQueued(std::string_view taskName) const {
  const auto task = FTasks.find(taskName);
  return task != FTasks.end() && task->second.queued;
}

void RunBook::MarkStopped(TRunId id, TStopCause cause) {
  const auto found = FRuns.find(id);
  if (found == FRuns.end()) return;
  // Without this PastDeadline would return the run again on each call until its end arrives.
  DropDeadline(id, found->second);
  found->second.stopCause = cause;
}

bool RunBook::Stopping(TRunId id) const {
  const auto found = FRuns.find(id);
  return found != FRuns.end() && found->second.stopCause != TStopCause::scNone;
}

void RunBook::SetTimeLimit(std::string_view taskName, std::optional<std::int32_t> limitMinutes) {
  if (!IsRunning(taskName)) return;
  for (auto& [id, run] : FRuns) {
    // A run being ended has lost its deadline in MarkStopped; setting a limit here would bring it
    // back.
    if (run.task->first != taskName || run.stopCause != TStopCause::scNone) continue;
    // Dropped even when the new limit is none, as SetDeadline then returns without touching the
    // old one. A shorter limit can be past at once: 20 minutes for a run started 30 minutes ago is
    // overdue at the next PastDeadline.
    DropDeadline(id, run);
    SetDeadline(id, run, limitMinutes);
  }
}

std::optional<TDateTime> RunBook::NextDeadline() const {
  if (FDeadlines.empty()) return std::nullopt;
  return FromMilliseconds(FDeadlines.begin()->first);
}

std::vector<OverdueRun> RunBook::PastDeadline(TDateTime moment) const {
  const std::int64_t ms = ToMilliseconds(moment);
  std::vector<OverdueRun> overdue;
  // The set is ordered by time, so the walk stops at the first deadline still to come.
  for (auto at = FDeadlines.begin(); at != FDeadlines.end() && at->first <= ms; ++at) {
    const Run& run = FRuns.at(at->second);
    overdue.push_back({at->second, run.task->first, run.limitMinutes});
  }
  return overdue;
}

void RunBook::SetDeadline(TRunId id, Run& run, std::optional<std::int32_t> limitMinutes) {
  if (!limitMinutes || *limitMinutes <= 0) return;
  run.limitMinutes = *limitMinutes;
  run.deadlineMs = ToMilliseconds(run.start) + *limitMinutes * kMsPerMinute;
  FDeadlines.emplace(run.deadlineMs, id);
}

void RunBook::DropDeadline(TRunId id, Run& run) {
  // A limit of 0 marks a run without a deadline, which lets End call this after MarkStopped
  // already has.
  if (run.limitMinutes == 0) return;
  FDeadlines.erase({run.deadlineMs, id});
  run.limitMinutes = 0;
}

}  // namespace zarn
