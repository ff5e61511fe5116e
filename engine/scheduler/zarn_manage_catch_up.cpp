#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/format.h"
#include "engine/schedule_field.h"
#include "engine/scheduler/catch_up.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"

namespace zarn {

void TZarnManage::KeepCheckedMinute() noexcept {
  if (!FLastCheckedMinute || FCheckedFile.empty() || FCheckedFile != FFileName) return;
  if (FKeptMinute == FLastCheckedMinute) return;
  try {
    FSystem.SaveScheduleRecord(FCheckedFile, CheckedMinuteRecord(*FLastCheckedMinute));
    FKeptMinute = FLastCheckedMinute;
    FKeepFailureLogged = false;
  } catch (...) {
    if (FKeepFailureLogged) return;
    FKeepFailureLogged = true;
    std::string reason = "no reason given";
    try {
      throw;
    } catch (const std::exception& error) {
      reason = error.what();
    } catch (...) {
    }
    LogQuietly("the last minute checked could not be kept for catching up: " + reason);
  }
}

void TZarnManage::NoteMissedSinceStart(std::optional<std::int64_t> checkedBefore) {
  if (FCheckedFile != FFileName) {
    // What was checked before belongs to another file.
    checkedBefore.reset();
    FCheckedFile = FFileName;
  }
  FKeptMinute = ReadCheckedMinuteRecord(FSystem.LoadScheduleRecord(FCheckedFile));
  // The record is written at this first check, so that the next start has one.
  FKeepAtNextCheck = true;
  // The first start on a file has nothing to make good.
  if ((!FKeptMinute && !checkedBefore) || !FLastCheckedMinute) return;
  const std::int64_t from = std::max(FKeptMinute.value_or(INT64_MIN), checkedBefore.value_or(INT64_MIN));
  NoteMissedMinutes(from + 1, *FLastCheckedMinute);
}

void TZarnManage::NoteMissedMinutes(std::int64_t first, std::int64_t last) {
  if (last < first) return;
  if (FMissedMinutes) {
    first = std::min(first, FMissedMinutes->first);
    last = std::max(last, FMissedMinutes->last);
  }
  FMissedMinutes = MissedMinutes{first, last};
}

void TZarnManage::RunCatchUps(std::int64_t first, std::int64_t last, std::uint64_t run) {
  if (std::exchange(FKeepAtNextCheck, false)) KeepCheckedMinute();
  if (!FMissedMinutes) return;
  const MissedMinutes missed = *std::exchange(FMissedMinutes, std::nullopt);
  std::vector<FieldValues> checkedNow;
  for (std::int64_t minute = first; minute <= last; ++minute) {
    checkedNow.push_back(FieldValuesAt(CalendarOfWallMinute(minute)));
  }
  const std::uint64_t generation = FTasksGeneration;
  for (size_t i = 0; i < FSchedule.tasks.size(); ++i) {
    // A reading, a stop or a close in a launch's message loop ends it.
    if (generation != FTasksGeneration || CheckEnded(run)) return;
    TCronTask& task = *FSchedule.tasks[i];
    if (!task.CatchesUp() || !task.Enabled() || task.Terminated()) continue;
    // A run of this check makes good what the task missed.
    if (std::ranges::any_of(checkedNow,
                            [&](const FieldValues& values) { return task.Matches(values); }))
      continue;
    const std::optional<std::int64_t> due = LastDueMinute(task.Slots(), missed.first, missed.last);
    if (!due) continue;
    Logger(task.Name() + "\tcaught up: due at " +
           FSystem.DateTimeText(DateTimeOf(CalendarOfWallMinute(*due))) + ".");
    LaunchInCheck(task, generation);
  }
}

}  // namespace zarn
