#pragma once

#include <string>
#include <vector>

namespace zarn::testing {

struct TaskSpec {
  std::string name;
  std::string command;
  std::string minute = "*";
  std::string hour = "*";
  std::string dayOfMonth = "*";
  std::string month = "*";
  std::string dayOfWeek = "*";
};

// A schedule file of the given tasks, without XML declaration.
std::string ScheduleXml(const std::vector<TaskSpec>& tasks, const std::string& logDir = "");

}  // namespace zarn::testing
