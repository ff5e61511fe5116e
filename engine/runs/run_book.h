#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/date_time.h"
#include "engine/run_id.h"

namespace zarn {

// Why Zarn ended a run, if it did.
enum class TStopCause : std::uint8_t { scNone, scNewRunDue, scTimeLimit, scUser };

// Whole seconds from one moment to a later one, cut down; 0 when the clock
// went back in between.
std::int64_t ElapsedSeconds(TDateTime from, TDateTime to);

// What the end of a followed run answers.
struct EndedRun {
  std::string taskName;
  TDateTime start = 0;
  std::uint32_t exitCode = 0;
  std::int64_t seconds = 0;
  TStopCause stopCause = TStopCause::scNone;
  // A launch waited for this run and no run of the task is left: launch it.
  bool launchQueued = false;
};

// A run still in progress at or after its deadline.
struct OverdueRun {
  TRunId id = kNotFollowed;
  std::string taskName;
  std::int32_t limitMinutes = 0;
};

// The runs in progress, by task name rather than by task, so that a run
// started before a reload of the task list is still the same task's after
// it: a task's rules see its runs whatever list it is in. The clock of the
// moments is the caller's; the book only compares them.
class RunBook {
 public:
  // Follows a run from `start`, ended by its deadline `limitMinutes` later
  // when there is a limit. Keeps nothing, and answers false, for a run that
  // is not followed and for an id the book already holds.
  bool Add(std::string_view taskName, TRunId id, TDateTime start,
           std::optional<std::int32_t> limitMinutes);
  // The run's record, taken out of the book; none for an id it does not hold.
  std::optional<EndedRun> End(TRunId id, std::uint32_t exitCode, TDateTime end);

  bool IsRunning(std::string_view taskName) const;
  // The start of the task's oldest run in progress; none when it has none.
  std::optional<TDateTime> OldestStart(std::string_view taskName) const;
  // The task's newest run in progress and its start; none when it has none.
  std::optional<std::pair<TRunId, TDateTime>> NewestRun(std::string_view taskName) const;
  // The task's runs in progress, oldest first.
  std::vector<TRunId> RunsOf(std::string_view taskName) const;
  // Every task with a run in progress, once each, in byte order of the
  // names (the lines at exit).
  std::vector<std::string> TasksInProgress() const;
  std::size_t RunCount() const { return FRuns.size(); }

  // Keeps one launch to make when the task's runs in progress have ended.
  // False when one already waits or the task has no run in progress.
  bool Queue(std::string_view taskName);
  bool IsQueued(std::string_view taskName) const;

  // Zarn is ending the run: it has no deadline any more and its end carries
  // the cause. Nothing for an id the book does not hold.
  void MarkStopped(TRunId id, TStopCause cause);
  // Whether Zarn is ending the run (it was marked stopped for a cause).
  bool Stopping(TRunId id) const;
  // A new limit for the task's runs that are not being ended, counted from
  // each one's start (a reload that changed the task's time limit).
  void SetTimeLimit(std::string_view taskName, std::optional<std::int32_t> limitMinutes);
  // The earliest deadline of a run not yet being ended; none without one.
  std::optional<TDateTime> NextDeadline() const;
  // The runs whose deadline is at or before `moment`, earliest first, until
  // each is marked stopped.
  std::vector<OverdueRun> PastDeadline(TDateTime moment) const;

 private:
  struct TaskRuns {
    std::size_t running = 0;
    bool queued = false;
  };
  // Looked up by a name's view, so that a check's questions copy nothing.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  using TaskMap = std::unordered_map<std::string, TaskRuns, NameHash, std::equal_to<>>;
  using TaskEntry = TaskMap::value_type;
  // The task's name is kept once, in its entry, which lives while it has a
  // run in progress (an entry stays where it is when the map grows).
  struct Run {
    TaskEntry* task = nullptr;
    TDateTime start = 0;
    std::int64_t deadlineMs = 0;
    std::int32_t limitMinutes = 0;  // 0: no deadline
    TStopCause stopCause = TStopCause::scNone;
  };
  using Deadline = std::pair<std::int64_t, TRunId>;

  void SetDeadline(TRunId id, Run& run, std::optional<std::int32_t> limitMinutes);
  void DropDeadline(TRunId id, Run& run);

  TaskMap FTasks;
  std::unordered_map<TRunId, Run> FRuns;
  std::set<Deadline> FDeadlines;
};

}  // namespace zarn
