/*
 * Manages the task list, its timer and its log. Loading parses the file, notes its time stamp,
 * tells the owner and then aims the wake timer. Log lines go straight to the day's file or, while
 * a batch is open, are collected in it. Tasks taken off the list while the manager is busy are set
 * aside and freed once it is idle, so a task that is still running is not destroyed under its own
 * call.
 */
#include "engine/zarn_manage.h"

#include <cmath>

#include "engine/cron_task.h"
#include "engine/errors.h"
#include "engine/format.h"

namespace zarn {
namespace {

// A backslash that is not the second byte of a double-byte character.
bool EndsWithBackslash(ISystem& system, const std::string& text) {
  // The scan must start at the front, since the last byte alone does not tell: in code page 932
  // the character 表 is 0x95 0x5C, and its second byte has the code of a backslash. A lead byte at
  // the very end has no partner and is judged by itself.
  bool backslash = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (system.IsLeadByte(byte) && i + 1 < text.size()) {
      backslash = false;
      ++i;
    } else {
      backslash = byte == '\\';
    }
  }
  return backslash;
}

// Hundredths of a day, the low 32 bits of the truncated value.
std::uint32_t EventIdFor(TDateTime moment) {
  const double hundredths = std::trunc(moment * 100.0);
  // Converting a double that does not fit in 64 bits is undefined, so such moments and non-finite
  // ones get 0. Otherwise 1.5 gives 150, and -1.5 gives -150, whose low 32 bits are 4294967146.
  if (!std::isfinite(hundredths) || std::fabs(hundredths) > 9.0e18) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(hundredths));
}

}  // namespace

// The timer's callback holds this manager, so the timer must not outlive it. It is left disabled
// here.
TZarnManage::TZarnManage(ISystem& system) : FSystem(system) {
  FLogLevel = llInfo;
  FEventLog = FSystem.CreateEventLogWriter();
  if (!FEventLog) FWriteToEventLog = false;
  FTimer = FSystem.CreateTimer([this] { CheckTasks(); });
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kMsPerMinute);
}

// Clearing the list can still move tasks to the retired ones when busy, so those are emptied after
// it.
TZarnManage::~TZarnManage() {
  CancelWakeTimer();
  FEventLog.reset();
  ClearTasks();
  FRetiredTasks.clear();
  FTimer.reset();
}

// Nothing may escape from here, so a timer that fails to stop is ignored.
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

std::string TZarnManage::LogDirPath() {
  std::string directory = FSchedule.header.logDirText;
  if (directory.empty()) {
    directory = FSystem.AppDir() + "log\\";
  } else if (!EndsWithBackslash(FSystem, directory)) {
    directory += '\\';
  }
  return directory;
}

std::string TZarnManage::LogDir() {
  std::string directory = LogDirPath();
  FSystem.ForceDirectories(directory);
  return directory;
}

std::string TZarnManage::LogFileName() {
  return LogDir() + FormatIsoDate(FSystem.Now()) + ".log";
}

void TZarnManage::Logger(const std::string& message) {
  if (FEventLog && FWriteToEventLog) {
    // Held events keep the ID of the moment they were logged, not of the moment they are written.
    if (FLogBatch && FLogBatch->lines.Held()) {
      FLogBatch->events.emplace_back(EventIdFor(FSystem.Now()), message);
    } else {
      FEventLog->SetEventID(EventIdFor(FSystem.Now()));
      FEventLog->WriteEvent(message);
    }
  }
  if (FLogBatch) {
    LogBatch& batch = *FLogBatch;
    const TDateTime now = FSystem.Now();
    const std::int64_t second = FloorDiv(ToMilliseconds(now), kMsPerSecond);
    // Stamp and path are rebuilt only when the second or the directory setting changes. A new day
    // is also a new second, so the date in the path stays right.
    if (second != batch.second || batch.logDirText != FSchedule.header.logDirText) {
      batch.second = second;
      batch.logDirText = FSchedule.header.logDirText;
      batch.stamp = FSystem.DateTimeText(now);
      batch.directory = LogDirPath();
      batch.path = batch.directory + FormatIsoDate(now) + ".log";
    }
    batch.lines.Add(batch.directory, batch.path, batch.stamp + "\t" + message + "\r\n");
    return;
  }
  const std::string path = LogFileName();
  FSystem.AppendToFile(path, FSystem.DateTimeText(FSystem.Now()) + "\t" + message + "\r\n");
}

// The batch is passed in because a save first detaches it from the manager; its own "saved" line
// is thereby written at once, ahead of these.
void TZarnManage::WriteHeldBatch(LogBatch& batch) {
  if (FEventLog && FWriteToEventLog) {
    for (const auto& [id, message] : batch.events) {
      FEventLog->SetEventID(id);
      FEventLog->WriteEvent(message);
    }
  }
  batch.lines.Flush();
}

void TZarnManage::ClearTasks() {
  RetireTasks(FSchedule.tasks);
  FSchedule.lastTask = nullptr;
  // Tells a task run by hand that the list it came from is gone.
  ++FTasksGeneration;
}

void TZarnManage::RetireTasks(TaskList& tasks) {
  // Going backwards, an erase does not shift the tasks still to be visited.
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
  // The run itself may have led to the list being cleared. The task is then retired and freed when
  // idle, so it must not be remembered as the last one.
  if (FTasksGeneration == listed) FSchedule.lastTask = &task;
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
  FFileName = path;
  if (!FSystem.FileExists(path)) {
    const std::string format = FSystem.WideToAnsi(u"設定ファイル( %s )が見つかりませんでした。");
    throw Exception(Format(format.c_str(), path.c_str()));
  }
  // If parsing throws, the time stamp stays as it was and the owner is not told of a reload.
  ParseFile(path);
  FFileTimeStamp = FSystem.FileModifiedTime(path);
  OnReload();
  AimWakeTimer();
}

}  // namespace zarn
