#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "engine/errors.h"
#include "engine/saving/task_edit.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"

namespace zarn::testing {

// A manager that has read one schedule file, for saving edits into it.
class TaskEditFixture : public ::testing::Test {
 protected:
  static constexpr const char* kPath = "C:\\data\\zarntab.xml";
  static constexpr const char* kBackup = "C:\\data\\zarntab.xml.bak";
  static constexpr const char* kLogFile = "C:\\zarn\\log\\2024-05-01.log";

  void Open(const std::string& bytes) {
    system.PutFile(kPath, bytes, 45000.0);
    manager.SetFileName(kPath);
  }

  const TTaskTexts& Shown(std::size_t index) const { return manager.Tasks().at(index)->Texts(); }

  std::optional<std::size_t> Save(TaskEditKind kind, std::size_t index, const TTaskTexts& texts = {}) {
    return manager.SaveTaskEdit(TTaskEdit{kind, index, texts});
  }

  // The message of the refusal; empty when the edit was saved.
  std::string SaveError(TaskEditKind kind, std::size_t index, const TTaskTexts& texts = {}) {
    try {
      Save(kind, index, texts);
    } catch (const Exception& error) {
      return error.what();
    }
    return {};
  }

  const std::string& File() { return system.files[kPath]; }

  FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
};

// Every value, each named by its element when it differs.
inline void ExpectSameTexts(const TTaskTexts& expected, const TTaskTexts& actual) {
  for (const TaskValueInfo& info : kTaskValueInfo) {
    EXPECT_EQ(expected.*info.member, actual.*info.member) << info.element;
  }
}

}  // namespace zarn::testing
