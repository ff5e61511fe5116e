/*
 * Sets up and takes down the scheduler and swaps its task list as a whole. ListTasks installs a
 * list and rebuilds the slots and waking tasks drawn from it; TakeSchedule sets the current
 * schedule aside and PutScheduleBack reinstates it through ListTasks. Tasks dropped by ClearTasks
 * go through RetireTasks, which parks them in FRetiredTasks while a check or run is on the stack,
 * until BecameIdle frees them. SetFileName reads a file and then tells the owner.
 */
#include "engine/scheduler/zarn_manage.h"

#include <cmath>
#include <utility>

#include "engine/errors.h"
#include "engine/format.h"
#include "engine/scheduler/cron_task.h"

namespace zarn {

TZarnManage::TZarnManage(ISystem& system) : FSystem(system), FRunLog(system) {
  FLogLevel = llInfo;
  FTimer = FSystem.CreateTimer([this] { CheckTasks(); });
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kMsPerMinute);
  // Owned here and destroyed with the manager: no end is told afterwards.
  FRunWatcher =
      FSystem.CreateRunWatcher([this](TRunId run, std::uint32_t exitCode) { RunEnded(run, exitCode); });
}

TZarnManage::~TZarnManage() {
  KeepCheckedMinute();
  EndFollowing();
  CancelWakeTimer();
  FRunLog.CloseEventLog();
  ClearTasks();
  // ClearTasks may have parked tasks here, so this comes after it.
  FRetiredTasks.clear();
  FTimer.reset();
}

void TZarnManage::FreeRequested() noexcept {
  ++FRunGeneration;
  CancelWakeTimer();
  try {
    FTimer->SetEnabled(false);
    if (FDeadlineTimer) FDeadlineTimer->SetEnabled(false);
    if (FNoticeTimer) FNoticeTimer->SetEnabled(false);
  } catch (...) {
    // The check on the stack ignores the ticks of a manager being freed.
  }
}

void TZarnManage::BecameIdle() noexcept { FRetiredTasks.clear(); }

void TZarnManage::ClearTasks() {
  RetireTasks(FSchedule.tasks);
  FTaskSlots.clear();
  FWakingTasks.clear();
  FTasksByName.clear();
  FSchedule.lastTask = nullptr;
  ++FTasksGeneration;
}

void TZarnManage::ListTasks(TaskList tasks) {
  FSchedule.tasks = std::move(tasks);
  FTaskSlots.clear();
  FTaskSlots.reserve(FSchedule.tasks.size());
  FWakingTasks.clear();
  FTasksByName.clear();
  for (const auto& task : FSchedule.tasks) {
    FTaskSlots.push_back(task->Slots());
    if (task->Wakes() && task->Enabled()) FWakingTasks.push_back(task.get());
  }
  FollowListedTasks();
}

// The header stays in effect: the reading that follows compares with it.
TZarnManage::Schedule TZarnManage::TakeSchedule() {
  FTaskSlots.clear();
  FWakingTasks.clear();
  FTasksByName.clear();
  // The new value copies the header before the old schedule is moved out, so both hold it.
  return std::exchange(FSchedule, Schedule{{}, nullptr, {}, FSchedule.header, {}});
}

void TZarnManage::PutScheduleBack(Schedule schedule) {
  TCronTask* const lastTask = schedule.lastTask;
  // Only the owning pointers move, so lastTask still points to the same task.
  TaskList tasks = std::move(schedule.tasks);
  FSchedule = std::move(schedule);
  ListTasks(std::move(tasks));
  FSchedule.lastTask = lastTask;
}

void TZarnManage::RetireTasks(TaskList& tasks) {
  // From the back, so each erase takes the last element and shifts nothing.
  for (size_t i = tasks.size(); i-- > 0;) {
    tasks[i]->Terminate();
    // When busy, the erase below drops an emptied pointer; otherwise it destroys the task.
    if (Busy()) FRetiredTasks.push_back(std::move(tasks[i]));
    tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::string TZarnManage::GetLastResultText() const {
  return FSchedule.lastTask ? FSchedule.lastTask->GetResultText() : std::string();
}

void TZarnManage::TellOwner(std::uint32_t message) {
  // A manager its owner has let go tells it nothing more.
  if (!FreePending()) FSystem.SendToOwner(message);
}

void TZarnManage::OnUpdate() { TellOwner(WM_TASKS_UPDATED); }

void TZarnManage::OnReload() {
  TellOwner(WM_TASKS_RELOADED);
  OnUpdate();
}

void TZarnManage::SetFileName(const std::string& path) {
  // The path stays set when the file is missing or ParseFile throws; the steps after the throw are
  // then skipped.
  FFileName = path;
  if (!FSystem.FileExists(path)) {
    const std::string format = FSystem.WideToAnsi(u"設定ファイル( %s )が見つかりませんでした。");
    throw Exception(Format(format.c_str(), path.c_str()));
  }
  ParseFile(path);
  FFileTimeStamp = FSystem.FileModifiedTime(path);
  OnReload();
  AimWakeTimer();
}

}  // namespace zarn
