#include "engine/cron_task.h"
#include "engine/format.h"
#include "engine/zarn_manage.h"

namespace zarn {

bool TZarnManage::Enabled() const { return FTimer->Enabled(); }

void TZarnManage::SetEnabled(bool value) {
  if (value) SyncTimer();
  FTimer->SetEnabled(value);
}

bool TZarnManage::SyncTimer() {
  const int second = DecodeDateTime(FSystem.Now()).second;
  FTimer->SetInterval(second >= 2 && second <= 14 ? 60000 : 2000);
  FAligning = FTimer->Interval() == 2000;
  return FAligning;
}

void TZarnManage::CheckTasks() {
  if (SyncTimer()) return;
  if (FLogLevel == llDebug) Logger("check start");
  if (FSystem.FileModifiedTime(FFileName) > FFileTimeStamp) {
    SetFileName(FFileName);
    Logger(Format("%s was modified. reload.", FFileName.c_str()));
  }
  const TDateTime moment = FSystem.Now();
  const size_t count = FTasks.size();
  for (size_t i = 0; i < count && i < FTasks.size(); ++i) {
    TCronTask* task = FTasks[i].get();
    if (task->IsDue(moment)) {
      FLastTask = task;
      task->Execute();
    }
  }
  OnUpdate();
}

}  // namespace zarn
