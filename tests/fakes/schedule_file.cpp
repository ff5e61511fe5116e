/*
 * Builds schedule XML by joining strings: a root element with an optional logdir, then one element
 * per task.
 */
#include "tests/fakes/schedule_file.h"

namespace zarn::testing {

std::string ScheduleXml(const std::vector<TaskSpec>& tasks, const std::string& logDir) {
  std::string xml = "<zarntab version='1.1'";
  if (!logDir.empty()) xml += " logdir='" + logDir + "'";
  xml += ">\n";
  for (const TaskSpec& t : tasks) {
    // Values go in unescaped, so a name with an apostrophe or a command with "&" must arrive
    // already written as XML.
    xml += "  <task name='" + t.name + "'>\n";
    xml += "    <command>" + t.command + "</command>\n";
    xml += "    <minute>" + t.minute + "</minute>\n";
    xml += "    <hour>" + t.hour + "</hour>\n";
    xml += "    <dayofmonth>" + t.dayOfMonth + "</dayofmonth>\n";
    xml += "    <month>" + t.month + "</month>\n";
    xml += "    <dayofweek>" + t.dayOfWeek + "</dayofweek>\n";
    xml += "  </task>\n";
  }
  xml += "</zarntab>\n";
  return xml;
}

}  // namespace zarn::testing
