#include <algorithm>
#include <exception>

#include "engine/calendar/minute_plan.h"
#include "engine/format.h"
#include "engine/schedule_field.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"

namespace zarn {
namespace {

constexpr std::uint32_t kCheckingInterval = kMsPerMinute;
constexpr std::uint32_t kAligningInterval = 2 * kMsPerSecond;
// An overdue check still goes through the message loop first.
constexpr std::int64_t kMinimumDelayMs = 100;

TDateTime MinuteStart(std::int64_t minute) { return FromMilliseconds(minute * kMsPerMinute); }

// Where a minute that is already over is asked about: its second 2.
TDateTime PastMinuteMoment(std::int64_t minute) {
  return FromMilliseconds(minute * kMsPerMinute + kCheckWindowStartMs);
}

}  // namespace

bool TZarnManage::Enabled() const { return FTimer->Enabled(); }

void TZarnManage::SetEnabled(bool value) {
  ++FRunGeneration;
  if (value) {
    FFirstCheckPending = true;
    FWakeRefusalLogged = false;
    SyncTimer();
  }
  FTimer->SetEnabled(value);
  if (value) {
    AimWakeTimer();
  } else {
    CancelWakeTimer();
    FMissedMinutes.reset();
    KeepCheckedMinute();
  }
}

bool TZarnManage::SyncTimer() {
  const int second = DecodeDateTime(FSystem.Now()).second;
  const bool inWindow = second >= kCheckWindowFirstSecond && second <= kCheckWindowLastSecond;
  FTimer->SetInterval(inWindow ? kCheckingInterval : kAligningInterval);
  FAligning = FTimer->Interval() == kAligningInterval;
  return FAligning;
}

std::int64_t TZarnManage::WallMs() { return ToMilliseconds(FSystem.Now()); }

TDateTime TZarnManage::MomentInMinute(std::int64_t minute) {
  const TDateTime now = FSystem.Now();
  return WallMinuteOfMs(ToMilliseconds(now)) == minute ? now : PastMinuteMoment(minute);
}

void TZarnManage::CheckTasks() {
  // A launch can pump messages; a tick arriving then must not start a check.
  if (FChecking) return;
  const BusyScope busy(*this);
  const bool running = FTimer->Enabled();
  const std::uint64_t run = FRunGeneration;
  FChecking = true;
  FCheckFailures.clear();
  std::exception_ptr failure;
  try {
    CheckDueMinutes();
  } catch (...) {
    failure = std::current_exception();
  }
  FChecking = false;
  // Told before a reading's error leaves for the error box.
  if (!FCheckFailures.empty()) TellOwner(WM_CHECK_FAILED);
  if (!FreePending()) {
    // Aimed here rather than in a destructor: a failing timer throws.
    try {
      AimTimer();
      AimWakeTimer();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    // A timer the system would not arm again never ticks: the scheduler
    // must not go on looking as if it ran.
    if (running && run == FRunGeneration && !FTimer->Enabled()) StopAfterTimerFailure(failure);
  }
  if (failure) std::rethrow_exception(failure);
}

void TZarnManage::StopAfterTimerFailure(const std::exception_ptr& failure) {
  SetEnabled(false);
  std::string reason = "no reason given";
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    reason = error.what();
  } catch (...) {
  }
  try {
    Logger(Format("the timer could not be set, the scheduler stopped. %s", reason.c_str()));
  } catch (...) {
    // The timer's failure is the one the user is shown.
  }
  TellOwner(WM_SCHEDULER_STOPPED);
}

// The first check after a start. Minutes passed while stopped are not made
// up; a clock set back while stopped is handled as if it ran.
void TZarnManage::StartCheckingAt(std::int64_t nowMs) {
  const std::int64_t current = WallMinuteOfMs(nowMs);
  if (!FLastCheckedMinute) {
    FLastCheckedMinute = current - 1;
    FFurthestCheckedMinute = current - 1;
    return;
  }
  const MinutePlan plan = PlanMinutes(*FLastCheckedMinute, nowMs);
  // Set back a little, or restarted inside a minute already checked: nothing
  // is checked twice.
  if (plan.kind == MinutePlan::Kind::mpWait) return;
  if (plan.kind == MinutePlan::Kind::mpRepeatedStretch ||
      plan.kind == MinutePlan::Kind::mpClockSetBack) {
    FollowClockChange(plan, nowMs);
    return;
  }
  FLastCheckedMinute = current - 1;
  // Within a stretch the clock repeats, fixed-time tasks stay held back.
  const std::int64_t furthest = FFurthestCheckedMinute.value_or(current - 1);
  if (current - 1 > furthest || furthest + 1 - current > kMaxClockChangeMinutes) {
    FFurthestCheckedMinute = current - 1;
  }
}

void TZarnManage::CheckDueMinutes() {
  const std::uint64_t run = FRunGeneration;
  if (FFirstCheckPending || !FLastCheckedMinute) {
    if (SyncTimer()) return;
    FFirstCheckPending = false;
    const std::optional<std::int64_t> checkedBefore = FLastCheckedMinute;
    StartCheckingAt(WallMs());
    NoteMissedSinceStart(checkedBefore);
  }

  const std::int64_t nowMs = WallMs();
  const MinutePlan planned = PlanMinutes(*FLastCheckedMinute, nowMs);
  // Minutes too many to make good here are left to the tasks that catch up.
  if (planned.kind == MinutePlan::Kind::mpSkipForward) NoteMissedMinutes(planned.skippedFirst, planned.skippedLast);
  const MinutePlan plan = FollowClockChange(planned, nowMs);
  if (plan.kind == MinutePlan::Kind::mpCheckTogether) {
    Logger(Format("minutes %s to %s checked as one: the clock moved forward or the system "
                  "slept; each task due in them runs once.",
                  FSystem.DateTimeText(MinuteStart(plan.firstMinute)).c_str(),
                  FSystem.DateTimeText(MinuteStart(plan.lastMinute)).c_str()));
    CheckStretch(plan.firstMinute, plan.lastMinute, run);
  } else if (plan.kind == MinutePlan::Kind::mpCheck) {
    for (std::int64_t minute = plan.firstMinute; minute <= plan.lastMinute; ++minute) {
      if (CheckEnded(run)) return;
      CheckStretch(minute, minute, run);
    }
  }
}

// A clock set back or a stretch given up: says so in the log, goes on from
// the current minute and plans again.
MinutePlan TZarnManage::FollowClockChange(const MinutePlan& plan, std::int64_t nowMs) {
  const std::int64_t current = WallMinuteOfMs(nowMs);
  switch (plan.kind) {
    case MinutePlan::Kind::mpClockSetBack:
      Logger(Format("clock set back to %s: checking goes on from this minute.",
                    FSystem.DateTimeText(FSystem.Now()).c_str()));
      FFurthestCheckedMinute = current - 1;
      FLastCheckedMinute = current - 1;
      break;
    case MinutePlan::Kind::mpRepeatedStretch: {
      const std::int64_t firstUnchecked = FFurthestCheckedMinute.value_or(current) + 1;
      Logger(Format("clock set back to %s: until %s only tasks whose minute or hour begins with "
                    "\"*\" run.",
                    FSystem.DateTimeText(FSystem.Now()).c_str(),
                    FSystem.DateTimeText(MinuteStart(firstUnchecked)).c_str()));
      FLastCheckedMinute = current - 1;
      break;
    }
    case MinutePlan::Kind::mpSkipForward:
      Logger(Format("minutes %s to %s not checked: the clock moved forward or the system slept.",
                    FSystem.DateTimeText(MinuteStart(plan.skippedFirst)).c_str(),
                    FSystem.DateTimeText(MinuteStart(plan.skippedLast)).c_str()));
      FLastCheckedMinute = plan.skippedLast;
      break;
    default:
      return plan;
  }
  return PlanMinutes(*FLastCheckedMinute, nowMs);
}

// Checks the minutes first..last as one: each task due in any of them runs
// once, except that minutes checked before run only the tasks that follow
// the clock.
void TZarnManage::CheckStretch(std::int64_t first, std::int64_t last, std::uint64_t run) {
  const std::optional<std::int64_t> checkedBefore = FFurthestCheckedMinute;
  // Counted as checked before its tasks run, so a failing check is not
  // repeated with the tasks that already ran.
  FLastCheckedMinute = last;
  FFurthestCheckedMinute = std::max(last, checkedBefore.value_or(last));
  // Taken after the launches of the minutes before, which may have carried
  // the clock past this minute.
  const TDateTime moment = MomentInMinute(last);
  FLastCheckMoment = moment;
  if (FLogLevel == llDebug) Logger("check start");
  CheckScheduleFile();
  RunCatchUps(first, last, run);
  RunDueTasks(first, last, checkedBefore, moment, run);
  OnUpdate();
}

void TZarnManage::RunDueTasks(std::int64_t first, std::int64_t last,
                              std::optional<std::int64_t> checkedBefore, TDateTime moment,
                              std::uint64_t run) {
  // Each minute's field values, worked out once for all the tasks; the last
  // is the moment the stretch is checked at.
  std::vector<FieldValues> values;
  values.reserve(static_cast<size_t>(last - first + 1));
  for (std::int64_t minute = first; minute < last; ++minute) {
    values.push_back(FieldValuesAt(PastMinuteMoment(minute)));
  }
  values.push_back(FieldValuesAt(moment));
  const size_t count = FSchedule.tasks.size();
  const std::uint64_t generation = FTasksGeneration;
  // At the debug level every task writes its trace line; otherwise a task
  // that matches none of the minutes is not due, and is passed over in the
  // slots alone.
  const bool askEveryTask = FLogLevel == llDebug;
  for (size_t i = 0;; ++i) {
    // A reading, a stop or a close in a launch's message loop ends the check;
    // asked before the slots are read again, which a reading replaces.
    if (generation != FTasksGeneration || CheckEnded(run)) return;
    if (!askEveryTask) i = FirstMatching(FTaskSlots, i, values);
    if (i >= count) return;
    TCronTask* task = FSchedule.tasks[i].get();
    // Its slots still match: an off task is passed over here, not in them.
    if (!task->Enabled()) continue;
    std::int64_t from = first;
    if (!task->FollowsTheClock() && checkedBefore) from = std::max(first, *checkedBefore + 1);
    if (from > last) continue;
    // The first minute of the stretch the task is due in, else the last one,
    // so that its trace line tells why it was skipped.
    const FieldValues* askAt = &values.back();
    for (std::int64_t minute = from; minute < last; ++minute) {
      if (task->Matches(values[static_cast<size_t>(minute - first)])) {
        askAt = &values[static_cast<size_t>(minute - first)];
        break;
      }
    }
    if (task->IsDue(*askAt)) LaunchInCheck(*task, generation);
  }
}

void TZarnManage::LaunchInCheck(TCronTask& task, std::uint64_t generation) {
  // Kept before the launch: a crash after it never has a caught-up run
  // repeat this one.
  KeepCheckedMinute();
  const std::int32_t runs = task.RunCount();
  // Launches, or not, as the task's rule for a run in progress says.
  RunDue(task);
  // A launch that raised instead counted no run.
  if (task.RunCount() != runs && !ShellSucceeded(task.ResultCode())) {
    FCheckFailures.push_back({.task = &task,
                              .generation = generation,
                              .name = task.Name(),
                              .resultCode = task.ResultCode(),
                              .reason = {},
                              .ended = {}});
  }
}

void TZarnManage::AimTimer() {
  if (!FTimer->Enabled() || FFirstCheckPending || !FLastCheckedMinute) return;
  const std::int64_t nowMs = WallMs();
  // Never beyond the next minute of the wall clock, so that a clock set back
  // is seen within a minute instead of waiting for the old time to return.
  const std::int64_t delay =
      std::min(DelayUntilNextCheck(*FLastCheckedMinute, nowMs, kMinimumDelayMs),
               DelayUntilNextCheck(WallMinuteOfMs(nowMs), nowMs, kMinimumDelayMs));
  FAligning = false;
  // Re-enabling restarts the countdown even when the interval is unchanged.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(static_cast<std::uint32_t>(delay));
  FTimer->SetEnabled(true);
}

}  // namespace zarn
