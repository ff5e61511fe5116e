#include "engine/scheduler/zarn_manage.h"

#include <cmath>
#include <utility>

#include "engine/errors.h"
#include "engine/format.h"
#include "engine/scheduler/cron_task.h"

namespace zarn {

TZarnManage::TZarnManage(ISystem& system) : FSystem(system), FRunLog(system) {
  FEncoding = "UTF-8";
  FLogLevel = llInfo;
  FTimer = FSystem.CreateTimer([this] { CheckTasks(); });
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kMsPerMinute);
}

TZarnManage::~TZarnManage() {
  CancelWakeTimer();
  FRunLog.CloseEventLog();
  ClearTasks();
  FRetiredTasks.clear();
  FTimer.reset();
}

void TZarnManage::FreeRequested() noexcept {
  ++FRunGeneration;
  CancelWakeTimer();
  try {
    FTimer->SetEnabled(false);
  } catch (...) {
    // The check on the stack ignores the ticks of a manager being freed.
  }
}

void TZarnManage::BecameIdle() noexcept { FRetiredTasks.clear(); }

void TZarnManage::ClearTasks() {
  RetireTasks(FTasks);
  FTaskSlots.clear();
  FWakingTasks.clear();
  FLastTask = nullptr;
  ++FTasksGeneration;
}

void TZarnManage::ListTasks(TaskList tasks) {
  FTasks = std::move(tasks);
  FTaskSlots.clear();
  FTaskSlots.reserve(FTasks.size());
  FWakingTasks.clear();
  for (const auto& task : FTasks) {
    FTaskSlots.push_back(task->Slots());
    if (task->Wakes()) FWakingTasks.push_back(task.get());
  }
}

TZarnManage::TaskList TZarnManage::TakeTasks() {
  FTaskSlots.clear();
  FWakingTasks.clear();
  return std::exchange(FTasks, {});
}

void TZarnManage::RetireTasks(TaskList& tasks) {
  for (size_t i = tasks.size(); i-- > 0;) {
    tasks[i]->Terminate();
    if (Busy()) FRetiredTasks.push_back(std::move(tasks[i]));
    tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TZarnManage::ExecuteByHand(TCronTask& task) {
  const BusyScope busy(*this);
  const std::uint64_t listed = FTasksGeneration;
  task.Execute();
  if (FTasksGeneration == listed) FLastTask = &task;
}

std::string TZarnManage::GetLastResultText() const {
  return FLastTask ? FLastTask->GetResultText() : std::string();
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
