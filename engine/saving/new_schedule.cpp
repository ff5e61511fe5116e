/*
 * Builds a task-free schedule whose root already has separate start and end tags.
 */
#include "engine/saving/new_schedule.h"

namespace zarn {

std::string NewScheduleBytes() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<zarntab version=\"1.1\">\r\n"
         "</zarntab>\r\n";
}

}  // namespace zarn
