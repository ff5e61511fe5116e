#include <limits>
#include <vector>

#include "engine/cron_task.h"
#include "engine/format.h"
#include "engine/local_zone.h"
#include "engine/wake_time.h"
#include "engine/zarn_manage.h"

namespace zarn {

void TZarnManage::AimWakeTimer() {
  std::vector<const TCronTask*> waking;
  for (const auto& task : FSchedule.tasks) {
    if (task->Wakes()) waking.push_back(task.get());
  }
  if (!Enabled() || waking.empty()) {
    CancelWakeTimer();
    return;
  }
  if (!FZone) FZone = std::make_unique<LocalZone>(FSystem);
  // From the next minute: the current one is the check's own.
  const std::int64_t nowMs = WallMs();
  const std::optional<CalendarMinute> minute =
      NextWakeMinute(waking, CalendarOfWallMinute(WallMinuteOfMs(nowMs) + 1), *FZone);
  if (!minute) {
    CancelWakeTimer();
    return;
  }
  // Inside minutes a set-back repeats, now is taken as their first pass.
  const std::int64_t nowUtc =
      UtcSecondsOfWallMinute(FSystem, WallMinuteOfMs(nowMs), std::numeric_limits<std::int64_t>::min());
  const std::int64_t at = UtcSecondsOfWallMinute(FSystem, WallMinuteOf(*minute), nowUtc);
  if (FWakeAt == at) return;
  if (!FSystem.SetWakeTimer(at)) {
    FWakeAt.reset();
    if (!FWakeRefusalLogged) {
      FWakeRefusalLogged = true;
      LogQuietly("wake timer refused: this PC will not wake from sleep for tasks (no wake timers, or "
                 "the power plan does not allow them).");
    }
    return;
  }
  FWakeAt = at;
  if (LogLevel() == llDebug) {
    LogQuietly("wake timer set for " + FSystem.DateTimeText(DateTimeOf(*minute)) + ".");
  }
}

// A wake line that cannot be written changes nothing: the check's own lines
// tell the log's failure.
void TZarnManage::LogQuietly(const std::string& message) noexcept {
  try {
    Logger(message);
  } catch (...) {
  }
}

void TZarnManage::CancelWakeTimer() noexcept {
  if (!FWakeAt) return;
  FWakeAt.reset();
  FSystem.CancelWakeTimer();
}

}  // namespace zarn
