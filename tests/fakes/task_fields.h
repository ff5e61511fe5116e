#pragma once

#include <string>
#include <utility>

#include "engine/scheduler/cron_task.h"

namespace zarn::testing {

// The five schedule fields of a task, "*" unless given.
struct Fields {
  std::string minute = "*";
  std::string hour = "*";
  std::string dayOfMonth = "*";
  std::string month = "*";
  std::string dayOfWeek = "*";
};

// Sets the fields in the order the schedule reader sets them.
inline void SetFields(TCronTask& task, const Fields& fields) {
  task.SetMinute(fields.minute);
  task.SetHour(fields.hour);
  task.SetDayOfMonth(fields.dayOfMonth);
  task.SetMonth(fields.month);
  task.SetDayOfWeek(fields.dayOfWeek);
}

// A task's texts with the fields and, when given, a name and a command.
inline TTaskTexts TextsOf(const Fields& fields, std::string name = "", std::string command = "") {
  TTaskTexts texts;
  texts.name = std::move(name);
  texts.command = std::move(command);
  texts.minute = fields.minute;
  texts.hour = fields.hour;
  texts.dayOfMonth = fields.dayOfMonth;
  texts.month = fields.month;
  texts.dayOfWeek = fields.dayOfWeek;
  return texts;
}

}  // namespace zarn::testing
