#pragma once

#include <string>

#include "engine/cron_task.h"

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

}  // namespace zarn::testing
