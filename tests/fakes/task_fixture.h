#pragma once

#include <memory>
#include <vector>

#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/task_fields.h"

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
