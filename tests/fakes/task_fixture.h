#pragma once

#include <memory>
#include <vector>

#include "engine/cron_task.h"
#include "engine/zarn_manage.h"
#include "fakes/fake_system.h"
#include "fakes/task_fields.h"

namespace zarn::testing {

// Tasks of a real manager, set up the way the reader sets them up.
class TaskFixture {
 protected:
  TCronTask& MakeTask(const Fields& fields) {
    tasks_.push_back(std::make_unique<TCronTask>(manager_));
    TCronTask& task = *tasks_.back();
    SetFields(task, fields);
    return task;
  }

 private:
  FakeSystem system_;
  IdlePtr<TZarnManage> ownedManager_ = MakeIdlePtr<TZarnManage>(system_);
  TZarnManage& manager_ = *ownedManager_;
  std::vector<std::unique_ptr<TCronTask>> tasks_;
};

}  // namespace zarn::testing
