#include "engine/cron_task.h"

#include "engine/zarn_manage.h"

namespace zarn {

TCronTask::TCronTask(TZarnManage& manager) : FManager(manager) {}
void TCronTask::SetName(const std::string& text) { FName = text.empty() ? FCommand : text; }
void TCronTask::SetCommand(const std::string& text) {
  FCommand = text;
  if (FName.empty()) FName = FCommand;
}
void TCronTask::SetDefaultDir(const std::string& text) { FDefaultDir = text; }
void TCronTask::SetMinute(const std::string&) {}
void TCronTask::SetHour(const std::string&) {}
void TCronTask::SetDayOfMonth(const std::string&) {}
void TCronTask::SetMonth(const std::string&) {}
void TCronTask::SetDayOfWeek(const std::string&) {}
void TCronTask::Execute() {}
bool TCronTask::IsDue(TDateTime) { return false; }
std::string TCronTask::GetResultText() const { return {}; }
void TCronTask::LogResultText() {}
void TCronTask::DumpSlots() {}
bool TCronTask::IsMinute(std::uint16_t) const { return false; }
bool TCronTask::IsHour(std::uint16_t) const { return false; }
bool TCronTask::IsDayOfMonth(std::uint16_t) const { return false; }
bool TCronTask::IsMonth(std::uint16_t) const { return false; }
bool TCronTask::IsDayOfWeek(std::uint16_t) const { return false; }

}  // namespace zarn
