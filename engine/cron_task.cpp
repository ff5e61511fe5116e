#include "engine/cron_task.h"

#include <exception>

#include "engine/errors.h"
#include "engine/field_reading.h"
#include "engine/format.h"
#include "engine/system.h"
#include "engine/text_utils.h"
#include "engine/zarn_manage.h"

namespace zarn {
namespace {

// ShellExecute's show command for every launch: SW_SHOW.
constexpr int kShowCommand = 5;

// Whether `value` is set in `slots`, whose first slot is the value `low`.
template <size_t N>
bool SlotIsSet(const std::array<std::uint8_t, N>& slots, std::uint16_t low,
               std::uint16_t value) {
  return value >= low && value - low < static_cast<int>(N) && slots[value - low] != 0;
}

// "label" + "%d:%s " for every value from low up, e.g. "arMonth:1:Y 2:N ...".
template <size_t N>
std::string SlotLine(const char* label, const std::array<std::uint8_t, N>& slots, int low) {
  std::string line = label;
  for (size_t i = 0; i < N; ++i) {
    line += Format("%d:%s ", low + static_cast<int>(i), BoolToYN(slots[i] != 0).c_str());
  }
  return line;
}

}  // namespace

TCronTask::TCronTask(TZarnManage& manager) : FManager(manager) {}

// --- Setters ---

void TCronTask::SetName(const std::string& text) { FTexts.name = text.empty() ? FTexts.command : text; }

void TCronTask::SetCommand(const std::string& text) {
  FTexts.command = text;
  if (FTexts.name.empty()) FTexts.name = FTexts.command;
}

void TCronTask::SetDefaultDir(const std::string& text) { FTexts.defaultDir = text; }

void TCronTask::SetMinute(const std::string& text) {
  FTexts.minute = ReadField(text, ScheduleField::sfMinute, arMinute);
}

void TCronTask::SetHour(const std::string& text) {
  FTexts.hour = ReadField(text, ScheduleField::sfHour, arHour);
}

void TCronTask::SetDayOfMonth(const std::string& text) {
  FTexts.dayOfMonth = ReadField(text, ScheduleField::sfDayOfMonth, arDayOfMonth);
}

void TCronTask::SetMonth(const std::string& text) {
  FTexts.month = ReadField(text, ScheduleField::sfMonth, arMonth);
}

void TCronTask::SetDayOfWeek(const std::string& text) {
  FTexts.dayOfWeek = ReadField(text, ScheduleField::sfDayOfWeek, arDayOfWeek);
}

void TCronTask::SetTexts(const TTaskTexts& texts) {
  SetName(texts.name);
  SetCommand(texts.command);
  SetParameter(texts.parameter);
  SetDefaultDir(texts.defaultDir);
  SetMinute(texts.minute);
  SetHour(texts.hour);
  SetDayOfMonth(texts.dayOfMonth);
  SetMonth(texts.month);
  SetDayOfWeek(texts.dayOfWeek);
}

// --- Running ---

void TCronTask::Execute() {
  if (Terminated()) return;
  // Declared first, so that it ends last: a reading or a close in the
  // launch's message loop frees this task and the manager only then.
  const TZarnManage::BusyScope busy(Manager());
  try {
    // Whatever the launch and its counting raise, the result line is written
    // first, and an exception of that write replaces theirs.
    std::exception_ptr launchError;
    try {
      ISystem& system = Manager().System();
      FResultCode = system.ShellRun(FTexts.command, FTexts.parameter, FTexts.defaultDir, kShowCommand);
      FLastRun = system.Now();
      ++FRunCount;
      if (!ShellSucceeded(FResultCode)) ++FErrorCount;
    } catch (...) {
      launchError = std::current_exception();
    }
    FResultText = GetResultText();
    LogResultText();
    if (launchError) std::rethrow_exception(launchError);
  } catch (const Exception& error) {
    FResultText = std::string("execute error: ") + error.what();
    LogResultText();  // an exception from here reaches the caller
  }
}

std::string TCronTask::GetResultText() const {
  switch (FResultCode) {
    case 0:
      return "The operating system is out of memory or resources.";
    case 2:
      return "The specified file was not found.";
    case 3:
      return "The specified path was not found.";
    case 5:
      return "The operating system denied access to the specified file.";
    case 8:
      return "There was not enough memory to complete the operation.";
    case 11:
      return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case 26:
      return "A sharing violation occurred.";
    case 27:
      return "The filename association is incomplete or invalid.";
    case 28:
      return "The DDE transaction could not be completed because the request timed out.";
    case 29:
      return "The DDE transaction failed.";
    case 30:
      return "The DDE transaction could not be completed because other DDE transactions were "
             "being processed.";
    case 31:
      return "There is no application associated with the given filename extension.";
    case 32:
      return "The specified dynamic-link library was not found.";
    default:
      if (ShellSucceeded(FResultCode)) return Format("OK, executed. return code #%d.", FResultCode);
      return Format("Some error occured. #%d", FResultCode);
  }
}

void TCronTask::LogResultText() {
  // Joined directly rather than formatted, so that a text holding a zero byte
  // is written whole.
  Manager().Logger(FTexts.name + "\t" + FResultText);
}

bool TCronTask::Matches(TDateTime moment) const {
  const DateTimeParts parts = DecodeDateTime(moment);
  return IsMinute(static_cast<std::uint16_t>(parts.minute)) &&
         IsHour(static_cast<std::uint16_t>(parts.hour)) &&
         IsDayOfMonth(static_cast<std::uint16_t>(parts.day)) &&
         IsMonth(static_cast<std::uint16_t>(parts.month)) &&
         IsDayOfWeek(static_cast<std::uint16_t>(zarn::DayOfWeek(moment)));
}

bool TCronTask::FollowsTheClock() const {
  return zarn::FollowsTheClock(FTexts.minute, FTexts.hour);
}

bool TCronTask::IsDue(TDateTime moment) {
  try {
    const DateTimeParts parts = DecodeDateTime(moment);
    const auto minute = static_cast<std::uint16_t>(parts.minute);
    const auto hour = static_cast<std::uint16_t>(parts.hour);
    const auto day = static_cast<std::uint16_t>(parts.day);
    const auto month = static_cast<std::uint16_t>(parts.month);
    const auto weekday = static_cast<std::uint16_t>(zarn::DayOfWeek(moment));  // 0 = Sunday

    const bool due = IsMinute(minute) && IsHour(hour) && IsDayOfMonth(day) && IsMonth(month) &&
                     IsDayOfWeek(weekday);

    if (Manager().LogLevel() == llDebug) {
      const std::string trace = " Minute:" + BoolToYN(IsMinute(minute)) +
                                " Hour:" + BoolToYN(IsHour(hour)) +
                                " DayOfMonth:" + BoolToYN(IsDayOfMonth(day)) +
                                " Month:" + BoolToYN(IsMonth(month)) +
                                " DayOfWeek:" + BoolToYN(IsDayOfWeek(weekday));
      FResultText = (due ? "NOW IS THE TIME. " : "Skipped. ") + trace + ".";
      LogResultText();
    }
    return due;
  } catch (...) {
    // Whatever failed (in practice the trace line), the task is not run in
    // this check.
    return false;
  }
}

void TCronTask::DumpSlots() {
  FResultText = SlotLine("arMinute:", arMinute, 0);
  LogResultText();
  FResultText = SlotLine("arDayOfMonth:", arDayOfMonth, 1);
  LogResultText();
  FResultText = SlotLine("arHour:", arHour, 0);
  LogResultText();
  FResultText = SlotLine("arMonth:", arMonth, 1);
  LogResultText();
  FResultText = SlotLine("arDayOfWeek:", arDayOfWeek, 0);
  LogResultText();
}

// --- Slots ---

bool TCronTask::IsMinute(std::uint16_t value) const { return SlotIsSet(arMinute, 0, value); }
bool TCronTask::IsHour(std::uint16_t value) const { return SlotIsSet(arHour, 0, value); }
bool TCronTask::IsDayOfMonth(std::uint16_t value) const {
  return SlotIsSet(arDayOfMonth, 1, value);
}
bool TCronTask::IsMonth(std::uint16_t value) const { return SlotIsSet(arMonth, 1, value); }
bool TCronTask::IsDayOfWeek(std::uint16_t value) const {
  return SlotIsSet(arDayOfWeek, 0, value);
}

}  // namespace zarn
