#include <algorithm>
#include <cmath>

#include "engine/cron_task.h"
#include "engine/format.h"
#include "engine/minute_plan.h"
#include "engine/zarn_manage.h"

namespace zarn {
namespace {

constexpr std::uint32_t kCheckingInterval = kMsPerMinute;
constexpr std::uint32_t kAligningInterval = 2000;
// An overdue check still goes through the message loop first.
constexpr std::int64_t kMinimumDelayMs = 100;
TDateTime MinuteStart(std::int64_t minute) { return FromMilliseconds(minute * kMsPerMinute); }

}  // namespace

bool TZarnManage::Enabled() const { return FTimer->Enabled(); }

void TZarnManage::SetEnabled(bool value) {
  if (value) {
    FFirstCheckPending = true;
    SyncTimer();
  }
  FTimer->SetEnabled(value);
}

bool TZarnManage::SyncTimer() {
  const int second = DecodeDateTime(FSystem.Now()).second;
  FTimer->SetInterval(second >= 2 && second <= 14 ? kCheckingInterval : kAligningInterval);
  FAligning = FTimer->Interval() == kAligningInterval;
  return FAligning;
}

std::int64_t TZarnManage::WallMs() { return ToMilliseconds(FSystem.Now()); }

void TZarnManage::CheckTasks() {
  // A launch can pump messages; a tick arriving then must not start a check.
  if (FChecking) return;
  FChecking = true;
  struct EndOfTick {
    TZarnManage& manager;
    ~EndOfTick() {
      manager.FChecking = false;
      manager.AimTimer();
    }
  } endOfTick{*this};

  if (FFirstCheckPending || !FLastCheckedMinute) {
    if (SyncTimer()) return;
    FFirstCheckPending = false;
    const std::int64_t current = MinuteOf(WallMs());
    // A restart inside a minute already checked must not run it twice.
    const bool alreadyChecked = FLastCheckedMinute && current <= *FLastCheckedMinute &&
                                current >= *FLastCheckedMinute - kMaxSetBackMinutes;
    if (!alreadyChecked) FLastCheckedMinute = current - 1;
  }

  std::int64_t nowMs = WallMs();
  MinutePlan plan = PlanMinutes(*FLastCheckedMinute, nowMs);
  if (plan.kind == MinutePlan::Kind::kClockSetBack) {
    Logger(Format("clock set back to %s: checking goes on from this minute.",
                  FSystem.DateTimeText(FSystem.Now()).c_str()));
    FLastCheckedMinute = MinuteOf(nowMs) - 1;
    plan = PlanMinutes(*FLastCheckedMinute, nowMs);
  } else if (plan.kind == MinutePlan::Kind::kSkipForward) {
    Logger(Format("minutes %s to %s not checked: the clock moved forward or the system slept.",
                  FSystem.DateTimeText(MinuteStart(plan.skippedFirst)).c_str(),
                  FSystem.DateTimeText(MinuteStart(plan.skippedLast)).c_str()));
    FLastCheckedMinute = plan.skippedLast;
    plan = PlanMinutes(*FLastCheckedMinute, nowMs);
  }
  if (plan.kind != MinutePlan::Kind::kCheck) return;

  const std::int64_t current = MinuteOf(nowMs);
  for (std::int64_t minute = plan.firstMinute; minute <= plan.lastMinute; ++minute) {
    // Counted as checked before its tasks run, so a failing check is not
    // repeated with the tasks that already ran.
    FLastCheckedMinute = minute;
    const TDateTime moment =
        minute == current ? FSystem.Now()
                          : FromMilliseconds(minute * kMsPerMinute + kCheckWindowStartMs);
    CheckMinute(moment);
  }
}

void TZarnManage::CheckMinute(TDateTime moment) {
  FLastCheckMoment = moment;
  if (FLogLevel == llDebug) Logger("check start");
  if (FSystem.FileModifiedTime(FFileName) > FFileTimeStamp) {
    SetFileName(FFileName);
    Logger(Format("%s was modified. reload.", FFileName.c_str()));
  }
  const size_t count = FTasks.size();
  const std::uint64_t generation = FTasksGeneration;
  for (size_t i = 0; i < count && generation == FTasksGeneration; ++i) {
    TCronTask* task = FTasks[i].get();
    if (task->IsDue(moment)) {
      FLastTask = task;
      task->Execute();
    }
  }
  OnUpdate();
}

void TZarnManage::AimTimer() {
  if (!FTimer->Enabled() || FFirstCheckPending || !FLastCheckedMinute) return;
  const std::int64_t nowMs = WallMs();
  // Never beyond the next minute of the wall clock, so that a clock set back
  // is seen within a minute instead of waiting for the old time to return.
  const std::int64_t delay =
      std::min(DelayUntilNextCheck(*FLastCheckedMinute, nowMs, kMinimumDelayMs),
               DelayUntilNextCheck(MinuteOf(nowMs), nowMs, kMinimumDelayMs));
  FAligning = false;
  // Re-enabling restarts the countdown even when the interval is unchanged.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(static_cast<std::uint32_t>(delay));
  FTimer->SetEnabled(true);
}

}  // namespace zarn
