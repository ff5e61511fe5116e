#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/free_when_idle.h"
#include "engine/calendar/local_zone.h"
#include "engine/date_time.h"
#include "engine/fields/schedule_slots.h"
#include "engine/reading_notes.h"
#include "engine/run_watch.h"
#include "engine/runs/run_book.h"
#include "engine/runs/run_decision.h"
#include "engine/scheduler/log_line_batch.h"
#include "engine/scheduler/run_log.h"
#include "engine/system.h"

namespace zarn {

class TCronTask;
struct MinutePlan;
struct TTaskEdit;
struct TTaskEditResult;
struct TScheduleLayout;
struct TTaskTexts;

enum TLogLevel : std::uint8_t { llInfo = 0, llDebug = 1 };

// Window messages to the owner, without parameters.
constexpr std::uint32_t WM_TASKS_UPDATED = 0x0400 + 10;
constexpr std::uint32_t WM_TASKS_RELOADED = 0x0400 + 11;
// The scheduler stopped by itself: its timer could not be set again.
constexpr std::uint32_t WM_SCHEDULER_STOPPED = 0x0400 + 12;
// A check ended with failures; LastCheckFailures holds them.
constexpr std::uint32_t WM_CHECK_FAILED = 0x0400 + 13;
// Runs failed outside any check; LastRunFailures holds them.
constexpr std::uint32_t WM_RUNS_FAILED = 0x0400 + 14;

// How a followed run ended badly: its exit code, and why Zarn ended it if it
// did (RaisesFailureNotice says which ends are failures).
struct TRunEndFailure {
  std::uint32_t exitCode = 0;
  TStopCause stopCause = TStopCause::scNone;
};

// What a check found wrong with the schedule file itself.
enum TFileTrouble : std::uint8_t {
  ftNone,
  // It could not be read: reason says why.
  ftUnreadable,
  // It was read by guess: reason is the first place, in Japanese.
  ftReadByGuess,
  // It is gone; the tasks read before run on.
  ftRemoved,
};

// What went wrong in a check: a scheduled launch the shell refused, or the
// reading of the changed schedule file, which could not be read, was read
// by guess, or is gone; and outside a check, a run that ended badly or a
// queued launch the shell refused.
struct TCheckFailure {
  // The task, for a launch; it is still listed while the manager's
  // TasksGeneration equals generation.
  const TCronTask* task = nullptr;
  std::uint64_t generation = 0;
  // The task's name, or the schedule file's path.
  std::string name;
  // The launch's result (32 or less).
  std::int32_t resultCode = 0;
  // Why the reading failed.
  std::string reason;
  // The run's end, for a run that ended badly; task is then the listed task
  // of its name, if any.
  std::optional<TRunEndFailure> ended;
  TFileTrouble fileTrouble = ftNone;
};

// The scheduler: owns the tasks of one schedule file, checks them once a
// minute on its timer, runs the due ones and writes the run log.
//
// A launch can run a message loop in which the owner window closes: the
// manager is freed when idle (base/free_when_idle.h). Its owner holds it in an
// IdlePtr; freed during a check or a run, it stops its timer, its checking
// and its messages at once, and goes when that check or run has ended. A
// check or a run holds a BusyScope, and tasks discarded meanwhile are kept
// until the outermost one ends too.
class TZarnManage : public IdleFreeable {
 public:
  using TaskList = std::vector<std::unique_ptr<TCronTask>>;
  // A schedule file as a reading read it through.
  struct Reading {
    std::string path;
    std::string bytes;
    // Where its tasks stand in the bytes.
    std::shared_ptr<const TScheduleLayout> layout;
  };
  // What the root and the declaration of the file read last said.
  struct ScheduleHeader {
    std::string formatVersion;
    // The encoding the last declaration read declared, as written.
    std::string encoding = "UTF-8";
    bool operator==(const ScheduleHeader&) const = default;
  };
  // What a reading makes of the schedule file, set aside and put back as one.
  struct Schedule {
    TaskList tasks;
    // The task run last, one of tasks, or none.
    TCronTask* lastTask = nullptr;
    // The file as the last reading that went through read it.
    std::optional<Reading> reading;
    ScheduleHeader header;
    // Where the reading read the file by guess.
    std::vector<TReadingNote> notes;
  };

  explicit TZarnManage(ISystem& system);

  // --- Properties ---
  bool Enabled() const;
  void SetEnabled(bool value);
  const std::string& FileName() const { return FFileName; }
  // Reads the file at once; throws Exception when it is missing or unreadable.
  void SetFileName(const std::string& path);
  TDateTime FileTimeStamp() const { return FFileTimeStamp; }
  void SetFileTimeStamp(TDateTime value) { FFileTimeStamp = value; }
  // Today's log file; resolving it creates the log directory.
  std::string LogFileName() { return FRunLog.FileName(); }
  // The resolved log directory, with a trailing backslash; creates it.
  std::string LogDir() { return FRunLog.Dir(); }
  void SetLogDir(const std::string& text) { FRunLog.SetDirText(text); }
  const std::string& LogDirText() const { return FRunLog.DirText(); }
  const std::string& Encoding() const { return FSchedule.header.encoding; }
  TLogLevel LogLevel() const { return FLogLevel; }
  void SetLogLevel(TLogLevel level) { FLogLevel = level; }
  bool WriteToEventLog() const { return FRunLog.Mirroring(); }
  void SetWriteToEventLog(bool value) { FRunLog.SetMirroring(value); }
  IEventLogWriter* EventLog() const { return FRunLog.EventLog(); }
  const std::string& FormatVersion() const { return FSchedule.header.formatVersion; }
  const TaskList& Tasks() const { return FSchedule.tasks; }
  // Where the last reading read the file by guess, in the order found.
  const std::vector<TReadingNote>& ReadingNotes() const { return FSchedule.notes; }
  // The schedule file read last went while the scheduler ran; its tasks run on.
  bool FileRemoved() const { return FFileRemoved; }
  bool Aligning() const { return FAligning; }
  const ITimer& Timer() const { return *FTimer; }

  // --- Operations ---
  // Sets the timer's interval from the current second; returns Aligning.
  bool SyncTimer();
  // The timer's handler. When the timer cannot be set again after a tick,
  // the scheduler stops, logs why and sends WM_SCHEDULER_STOPPED before the
  // timer's error leaves.
  void CheckTasks();
  void ClearTasks();
  void ParseFile(const std::string& path);
  TCronTask* GetLastTask() const { return FSchedule.lastTask; }
  // Runs a listed task by hand as RunByHandDecision says and makes it the
  // last task run, unless a reading in the launch's message loop replaced the
  // list meanwhile. Where the decision is daAsk, anotherCopy is the user's
  // answer: true launches another copy, false skips as a due minute does.
  void ExecuteByHand(TCronTask& task, bool anotherCopy = false);
  std::string GetLastResultText() const;
  void OnUpdate();
  void OnReload();
  // Logs one stamped line into today's log file (and the event log when
  // mirroring is on), or into the gather or hold open (engine/run_log.h);
  // throws EInOutError when the file cannot be written.
  void Logger(const std::string& message) { FRunLog.Line(message); }
  // Counts every emptying of the task list, so that a holder of task
  // references can tell they are gone.
  std::uint64_t TasksGeneration() const { return FTasksGeneration; }
  // The last minute checked (minutes since the date-time epoch), if any, and
  // the moment its tasks were asked at.
  std::optional<std::int64_t> LastCheckedMinute() const { return FLastCheckedMinute; }
  TDateTime LastCheckMoment() const { return FLastCheckMoment; }
  // The furthest minute ever checked; after the clock was set back, the
  // minutes up to it run only tasks that follow the clock.
  std::optional<std::int64_t> FurthestCheckedMinute() const { return FFurthestCheckedMinute; }
  // The failures of the latest timer tick, in the order they happened; a
  // tick that had any sends WM_CHECK_FAILED once, at its end. Runs the
  // window starts are not checks and leave this alone.
  const std::vector<TCheckFailure>& LastCheckFailures() const { return FCheckFailures; }
  // Keeps the last minute checked in the schedule file's record, when it
  // moved since the record was written: every check does before it
  // launches, a stop and the manager's end do, and the owner does when the
  // session ends or the PC goes to sleep. A failed write is logged once
  // until one succeeds; the scheduler goes on.
  void KeepCheckedMinute() noexcept;

  // --- Runs (zarn_manage_runs.cpp) ---
  // Every launch goes through this watcher; the manager follows the runs it
  // starts to their end, by task name across reloads.
  IRunWatcher& RunWatcher() { return *FRunWatcher; }
  // Follows the run a launch of the task started (kNotFollowed: nothing),
  // with the task's time limit.
  void FollowRun(const TCronTask& task, TRunId run);
  // Whether a run of the task's name is in progress (the window's
  // "実行中のﾀｽｸを終了" item).
  bool HasRunInProgress(const TCronTask& task) const;
  // What a run by hand of the task would do now: daAsk when the user must be
  // asked whether to start another copy (ExecuteByHand's anotherCopy).
  TDueAction RunByHandDecision(const TCronTask& task) const;
  // Ends the task's runs in progress, logging "stopped: by the user." for
  // each; false when none was ended.
  bool StopRun(const TCronTask& task);
  // The runs in progress, by task name.
  const RunBook& Runs() const { return FRunBook; }
  // The runs that ended badly (and queued launches the shell refused) told
  // in the latest WM_RUNS_FAILED, in the order they happened. The message
  // comes at most once a minute, a few seconds after the first failure, so
  // that one notice tells the first of them and how many there were.
  const std::vector<TCheckFailure>& LastRunFailures() const { return FRunFailures; }

  // Writes one edit into the schedule file and reads the file again as a
  // reload does. Returns the index in Tasks() of the changed or added task
  // (none after a delete). Throws Exception with a Japanese message the
  // window shows as it is; nothing is written then.
  std::optional<std::size_t> SaveTaskEdit(const TTaskEdit& edit);
  // Several edits, each on the list the one before left, in one save: one
  // read-back, one swap, one backup. Returns the last edit's index.
  std::optional<std::size_t> SaveTaskEdits(std::span<const TTaskEdit> edits);

  ISystem& System() const { return FSystem; }

 private:
  // Only an IdlePtr frees a manager: freed plainly inside a launch, it would
  // free the tasks under the running Execute.
  ~TZarnManage() override;

  ISystem& FSystem;

  bool FAligning = false;
  std::unique_ptr<ITimer> FTimer;
  TLogLevel FLogLevel = llInfo;
  std::string FFileName;
  // The log folder, the day's file, the event-log mirror and its switch.
  TRunLog FRunLog;
  TDateTime FFileTimeStamp = 0;
  bool FFileRemoved = false;
  // What the last reading made of the schedule file.
  Schedule FSchedule;
  // Each listed task's slots, in list order: a check walks these alone to
  // find the tasks it asks.
  std::vector<ScheduleSlots> FTaskSlots;
  // The listed tasks that wake the PC, which every check aims the wake
  // timer for.
  std::vector<const TCronTask*> FWakingTasks;

  std::uint64_t FTasksGeneration = 0;
  std::optional<std::int64_t> FLastCheckedMinute;
  std::optional<std::int64_t> FFurthestCheckedMinute;
  TDateTime FLastCheckMoment = 0;
  std::vector<TCheckFailure> FCheckFailures;
  bool FFirstCheckPending = false;
  bool FChecking = false;
  // Changes with every start, stop and free: a check that sees it change ends.
  std::uint64_t FRunGeneration = 0;

  TaskList FRetiredTasks;

  // The runs in progress and how they are followed.
  RunBook FRunBook;
  std::unique_ptr<IRunWatcher> FRunWatcher;
  // Aimed at the book's next deadline, if any; made when first aimed.
  std::unique_ptr<ITimer> FDeadlineTimer;
  std::optional<TDateTime> FAimedDeadline;
  // The run failures not yet told, the notice's timer (made for the first)
  // and its last moment.
  std::vector<TCheckFailure> FGatheredRunFailures;
  std::vector<TCheckFailure> FRunFailures;
  std::unique_ptr<ITimer> FNoticeTimer;
  std::optional<std::int64_t> FLastRunNoticeMs;
  // The listed tasks by name (the first of a name), made when a run ends.
  std::unordered_map<std::string_view, TCronTask*> FTasksByName;

  // The moment the wake timer is set for (seconds since 1970 UTC), if set.
  std::optional<std::int64_t> FWakeAt;
  // A refusal to wake is logged once per start.
  bool FWakeRefusalLogged = false;
  std::unique_ptr<LocalZone> FZone;

  // zarn_manage_catch_up.cpp: the file whose checked minutes the record
  // keeps (the one the last start checked), the minute its record holds, and
  // the minutes no rule checked that the next check makes good for the
  // tasks that catch up.
  std::string FCheckedFile;
  std::optional<std::int64_t> FKeptMinute;
  struct MissedMinutes {
    std::int64_t first = 0;
    std::int64_t last = -1;
  };
  std::optional<MissedMinutes> FMissedMinutes;
  bool FKeepAtNextCheck = false;
  bool FKeepFailureLogged = false;

  // zarn_manage_runs.cpp
  void RunDue(TCronTask& task);
  void Apply(TCronTask& task, TDueAction action);
  void RunEnded(TRunId run, std::uint32_t exitCode);
  void LaunchQueued(TCronTask& task);
  // Ends one run for a cause; false when the watcher ended nothing.
  bool StopOne(TRunId run, const std::string& taskName, TStopCause cause, std::int32_t limitMinutes);
  bool StopRuns(const std::string& taskName, TStopCause cause);
  void StopOverdueRuns();
  ITimer& DeadlineTimer();
  ITimer& NoticeTimer();
  void AimDeadlineTimer();
  void GatherRunFailure(TCheckFailure failure);
  void TellRunFailures();
  // A listed task's runs in progress, from before a reload, become its own.
  void FollowListedTasks();
  TCronTask* ListedTask(std::string_view name);
  void LogTaskLine(const std::string& taskName, std::string_view text);
  void EndFollowing() noexcept;

  void CheckDueMinutes();
  // zarn_manage_file_check.cpp: the schedule file, gone or changed, at a check.
  void CheckScheduleFile();
  MinutePlan FollowClockChange(const MinutePlan& plan, std::int64_t nowMs);
  void StartCheckingAt(std::int64_t nowMs);
  void StopAfterTimerFailure(const std::exception_ptr& failure);
  void CheckStretch(std::int64_t first, std::int64_t last, std::uint64_t run);
  void RunDueTasks(std::int64_t first, std::int64_t last, std::optional<std::int64_t> checkedBefore,
                   TDateTime moment, std::uint64_t run);
  // Launches a task a check found due: the record kept first, its failure
  // noted for the check's notice.
  void LaunchInCheck(TCronTask& task, std::uint64_t generation);
  // zarn_manage_catch_up.cpp. At the first check after a start: the minutes
  // from the record (or the minute checked before the stop, if later) up to
  // the last one the rules leave unchecked.
  void NoteMissedSinceStart(std::optional<std::int64_t> checkedBefore);
  void NoteMissedMinutes(std::int64_t first, std::int64_t last);
  // Launches once each task that catches up and was due in the missed
  // minutes, unless the minutes first..last of this check run it anyway.
  void RunCatchUps(std::int64_t first, std::int64_t last, std::uint64_t run);
  bool CheckEnded(std::uint64_t run) const { return FRunGeneration != run || FreePending(); }
  TDateTime MomentInMinute(std::int64_t minute);
  void AimTimer();
  // zarn_manage_wake.cpp: the wake timer, aimed at the next minute in which
  // a task that wakes the PC runs while the scheduler runs.
  void AimWakeTimer();
  void CancelWakeTimer() noexcept;
  void LogQuietly(const std::string& message) noexcept;
  std::int64_t WallMs();
  // zarn_manage_saving.cpp: a save in steps. Refuses a save while a check
  // runs or when the file is no longer the bytes the last reading kept.
  void CheckSavable(const std::string& path);
  // Reads the new bytes as a reload reads them; refuses them unless they
  // give the expected tasks under the same header and log folder.
  void ReadBack(const std::string& path, const std::string& bytes, const std::vector<TTaskTexts>& expected,
                const ScheduleHeader& header, const std::string& logDirText);
  // Swaps the new bytes into the file, the old ones kept as its backup.
  void CommitFile(const std::string& path, const std::string& bytes);
  // Carries the run state of each task the edit left alone from the list
  // before to the list read back.
  void KeepRunStates(const Schedule& before, const TTaskEdit& edit, std::optional<std::size_t> editedIndex);
  std::vector<TTaskTexts> ExpectedAfterEdit(const TTaskEditResult& result,
                                            const std::vector<TTaskTexts>& shown,
                                            const TTaskEdit& edit);
  // Reads bytes as the schedule file at path when given, else the file.
  void ReadSchedule(const std::string& path, const std::string* bytes);
  // The task list changes only through these three and ClearTasks, which
  // keep FTaskSlots and FWakingTasks.
  void ListTasks(TaskList tasks);
  Schedule TakeSchedule();
  void PutScheduleBack(Schedule schedule);
  // Ends the tasks of a list that is no longer read; a task whose run is on
  // the stack stays alive until that run ends.
  void RetireTasks(TaskList& tasks);
  // Every message to the owner goes through here; the channel closes when
  // the owner lets the manager go.
  void TellOwner(std::uint32_t message);
  void FreeRequested() noexcept override;
  void BecameIdle() noexcept override;
};

}  // namespace zarn
