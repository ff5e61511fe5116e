// A random schedule file and a random edit of one value: the save either
// refuses cleanly (the file, its backup and the task list untouched), or the
// file reads back to the edited task with every other task as before, and no
// byte outside the edited task's stretch of the file changed.
//
// Input: kind (0 add, 1 change, 2 delete), task index, value (0 to 8), a
// value of up to 64 bytes, then the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/file/schedule_layout.h"
#include "engine/saving/task_edit.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/task_values.h"
#include "engine/text_utils.h"
#include "tests/fakes/fake_system.h"

namespace {

using namespace zarn;

constexpr const char* kPath = "C:\\fuzz\\zarntab.xml";
constexpr const char* kBackup = "C:\\fuzz\\zarntab.xml.bak";

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<TTaskTexts> TextsOf(const TZarnManage& manager) {
  std::vector<TTaskTexts> texts;
  for (const auto& task : manager.Tasks()) texts.push_back(task->Texts());
  return texts;
}

// The stretch an edit may touch: the task element (with its line for a
// delete), or the line after the place a new task goes.
TByteRange AllowedStretch(zarn::testing::FakeSystem& system, const std::string& document,
                          TaskEditKind kind, std::size_t index) {
  const TScheduleLayout layout = FindScheduleLayout(system, document);
  if (kind == TaskEditKind::ekAdd && layout.rootEmpty) {
    // "<zarntab/>" opens up: its "/>" becomes the task and the end tag.
    return {layout.rootStartTag.end - 2, layout.rootStartTag.end};
  }
  if (kind == TaskEditKind::ekAdd) {
    const std::size_t anchor = layout.tasks.empty() ? layout.rootStartTag.end : layout.tasks.back().element.end;
    const std::size_t lineEnd = document.find_first_of("\r\n", anchor);
    return {anchor, lineEnd == std::string::npos ? document.size() : std::min(document.size(), lineEnd + 2)};
  }
  TByteRange range = layout.tasks.at(index).element;
  if (kind == TaskEditKind::ekDelete) {
    while (range.start > 0 && (document[range.start - 1] == ' ' || document[range.start - 1] == '\t')) --range.start;
    const std::size_t lineEnd = document.find_first_of("\r\n", range.end);
    range.end = lineEnd == std::string::npos ? document.size() : std::min(document.size(), lineEnd + 2);
  }
  return range;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto kind = static_cast<TaskEditKind>(input.ConsumeIntegralInRange<int>(0, 2));
  const std::size_t index = input.ConsumeIntegral<std::uint8_t>();
  const auto value = static_cast<TTaskValue>(input.ConsumeIntegralInRange<int>(0, kTaskValueCount - 1));
  const std::string text = input.ConsumeRandomLengthString(64);
  const std::string document = input.ConsumeRemainingBytesAsString();

  zarn::testing::FakeSystem system;
  system.PutFile(kPath, document, 45000.0);
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  try {
    manager.SetFileName(kPath);
  } catch (const Exception&) {
    return 0;
  }
  const std::vector<TTaskTexts> before = TextsOf(manager);
  if (kind != TaskEditKind::ekAdd && before.empty()) return 0;
  TTaskEdit edit{kind, kind == TaskEditKind::ekAdd ? 0 : index % before.size(), {}};
  if (kind == TaskEditKind::ekAdd) {
    for (const TTaskValue v : kTaskValues) TaskValueText(edit.texts, v) = TaskValueDefault(v);
  } else {
    edit.texts = before[edit.taskIndex];
  }
  TaskValueText(edit.texts, value) = text;

  std::optional<std::size_t> edited;
  try {
    edited = manager.SaveTaskEdit(edit);
  } catch (const Exception&) {
    Require(system.files[kPath] == document);
    Require(system.files.count(kBackup) == 0);
    const std::vector<TTaskTexts> after = TextsOf(manager);
    Require(after.size() == before.size() &&
            std::equal(after.begin(), after.end(), before.begin()));
    return 0;
  }
  const std::string& saved = system.files[kPath];
  if (saved == document) return 0;
  Require(system.files[kBackup] == document);

  // Only the allowed stretch differs: the bytes before it start the new
  // file and the bytes after it end it.
  const TByteRange allowed = AllowedStretch(system, document, kind, edit.taskIndex);
  Require(saved.compare(0, allowed.start, document, 0, allowed.start) == 0);
  const std::size_t tail = document.size() - allowed.end;
  Require(saved.size() >= tail && saved.compare(saved.size() - tail, tail, document, allowed.end, tail) == 0);

  // The list is the old one with the edit applied.
  const std::vector<TTaskTexts> after = TextsOf(manager);
  std::vector<TTaskTexts> others = before;
  if (kind == TaskEditKind::ekDelete) {
    Require(!edited.has_value());
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(edit.taskIndex));
    Require(after.size() == others.size() && std::equal(after.begin(), after.end(), others.begin()));
    return 0;
  }
  Require(edited.has_value());
  if (kind == TaskEditKind::ekAdd) {
    Require(*edited == before.size() && after.size() == before.size() + 1);
  } else {
    Require(*edited == edit.taskIndex && after.size() == before.size());
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (kind == TaskEditKind::ekChange && i == *edited) continue;
    Require(before[i] == after[i]);
  }
  const TTaskTexts& task = after[*edited];
  const std::string& shown = TaskValueText(task, value);
  if (IsScheduleField(value)) {
    Require(shown == Trim(text));
  } else if (value == tvName) {
    Require(shown == (text.empty() ? task.command : text));
  } else {
    Require(shown == text);
  }
  // The other values of a changed task stay; its name may follow a new command.
  if (kind == TaskEditKind::ekChange) {
    for (const TTaskValue v : kTaskValues) {
      if (v == value || (v == tvName && value == tvCommand)) continue;
      Require(TaskValueText(task, v) == TaskValueText(before[*edited], v));
    }
  }
  return 0;
}
