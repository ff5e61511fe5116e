/*
 * Holds one scheduled job's state and launches it. The setters keep the file's texts in FTexts
 * and, where a text is parsed, its value beside it; a schedule field fills its slot array, which
 * FSlots mirrors as bits. Due checks ask FSlots, while IsSet and the slot dump read the arrays.
 * Execute starts the command through the manager's run watcher and records the outcome; RunEnded
 * later completes FLastResult if that run is still the last. Results, errors, trace lines and
 * dumps share FResultText, which is set just before LogResultText writes it.
 */
#include "engine/scheduler/cron_task.h"

#include <exception>

#include "engine/errors.h"
#include "engine/fields/field_reading.h"
#include "engine/format.h"
#include "engine/runs/time_limit.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/system.h"
#include "engine/task_text.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

// "label" + "%d:%s " for every value from low up, e.g. "arMonth:1:Y 2:N ...".
std::string SlotLine(const FieldInfo& info, std::span<const std::uint8_t> slots) {
  std::string line = std::string(info.slotsName) + ":";
  for (size_t i = 0; i < slots.size(); ++i) {
    line += Format("%d:%s ", info.low + static_cast<int>(i), BoolToYN(slots[i] != 0).c_str());
  }
  return line;
}

// The slot dump's order, that of the slot arrays in the design's class.
constexpr ScheduleField kDumpOrder[] = {ScheduleField::sfMinute, ScheduleField::sfDayOfMonth,
                                        ScheduleField::sfHour, ScheduleField::sfMonth,
                                        ScheduleField::sfDayOfWeek};

}  // namespace

TCronTask::TCronTask(TZarnManage& manager) : FManager(manager) {}

// --- Setters ---

void TCronTask::SetName(const std::string& text) { FTexts.name = text.empty() ? FTexts.command : text; }

// The command stands in for the name only while the name is empty. After "a.exe" and then "b.exe"
// on an unnamed task, the name stays "a.exe".
void TCronTask::SetCommand(const std::string& text) {
  FTexts.command = text;
  if (FTexts.name.empty()) FTexts.name = FTexts.command;
}

void TCronTask::SetDefaultDir(const std::string& text) { FTexts.defaultDir = text; }

void TCronTask::SetMinute(const std::string& text) { SetField(ScheduleField::sfMinute, text); }
void TCronTask::SetHour(const std::string& text) { SetField(ScheduleField::sfHour, text); }
void TCronTask::SetDayOfMonth(const std::string& text) {
  SetField(ScheduleField::sfDayOfMonth, text);
}
void TCronTask::SetMonth(const std::string& text) { SetField(ScheduleField::sfMonth, text); }
void TCronTask::SetDayOfWeek(const std::string& text) {
  SetField(ScheduleField::sfDayOfWeek, text);
}

void TCronTask::SetField(ScheduleField field, const std::string& text) {
  const std::span<std::uint8_t> slots = SlotsOf(field);
  FTexts.Field(field) = ReadField(text, field, slots);
  // Copied after ReadField has worked on the array, so that the bits used by Matches and the slots
  // used by IsSet come from the same text.
  FSlots.SetSlots(field, slots);
  // Depends on the minute and hour texts together, so it is worked out again after either changes;
  // for the other three fields the result stays the same.
  FSlots.followsTheClock = zarn::FollowsTheClock(FTexts.minute, FTexts.hour);
}

void TCronTask::SetValue(TTaskValue value, const std::string& text) {
  // The table entry of a schedule value names its field, which sends all five through SetField and
  // leaves the switch to the other values.
  if (const auto field = InfoOf(value).field) {
    SetField(*field, text);
    return;
  }
  switch (value) {
    case tvName:
      SetName(text);
      return;
    case tvCommand:
      SetCommand(text);
      return;
    case tvParameter:
      SetParameter(text);
      return;
    case tvDefaultDir:
      SetDefaultDir(text);
      return;
    case tvShow:
      SetShow(text);
      return;
    case tvWake:
      SetWake(text);
      return;
    case tvEnabled:
      SetEnabled(text);
      return;
    case tvCatchUp:
      SetCatchUp(text);
      return;
    case tvIfRunning:
      SetIfRunning(text);
      return;
    case tvTimeLimit:
      SetTimeLimit(text);
      return;
    // Already handled through the table's field. With these cases listed and no default, a
    // compiler can warn when a new TTaskValue has no case here.
    case tvMinute:
    case tvHour:
    case tvDayOfMonth:
    case tvMonth:
    case tvDayOfWeek:
      break;
  }
}

void TCronTask::SetTexts(const TTaskTexts& texts) {
  // Goes through the setters rather than copying the struct, so that slots, switches and limits
  // are parsed again along with their texts.
  for (const TaskValueInfo& info : kTaskValueInfo) SetValue(info.value, texts.*info.member);
}

void TCronTask::SetWake(const std::string& text) {
  FTexts.wake = text;
  FWakes = SwitchIsOn(text);
}

void TCronTask::SetCatchUp(const std::string& text) {
  FTexts.catchUp = text;
  FCatchesUp = SwitchIsOn(text);
}

void TCronTask::SetEnabled(const std::string& text) {
  FTexts.enabled = text;
  FEnabled = SwitchedOn(InfoOf(tvEnabled), text);
}

void TCronTask::SetIfRunning(const std::string& text) {
  FTexts.ifRunning = text;
  FIfRunning = ReadIfRunning(text);
}

void TCronTask::SetTimeLimit(const std::string& text) {
  FTexts.timeLimit = text;
  FTimeLimit = ReadTimeLimit(text);
}

void TCronTask::SetShow(const std::string& text) {
  FTexts.show = text;
  FShow = ReadLaunchShow(text);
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
      const TStartedRun started = Manager().RunWatcher().Start(
          FTexts.command, FTexts.parameter, FTexts.defaultDir, ShowCommandOf(FShow));
      FResultCode = started.resultCode;
      FLastRun = Manager().System().Now();
      // Counts attempts: a launch the shell refuses raises both this and FErrorCount, while a
      // Start that throws raises neither.
      ++FRunCount;
      // The id and the running result are stored before FollowRun hands the run to the manager,
      // because RunEnded drops the end of a run whose id is not FLastRunId.
      FLastRunId = started.run;
      FLastResult = {.outcome = !ShellSucceeded(FResultCode) ? TRunOutcome::roLaunchFailed
                                : started.run == kNotFollowed ? TRunOutcome::roNotFollowed
                                                              : TRunOutcome::roRunning,
                     .start = FLastRun};
      if (!ShellSucceeded(FResultCode)) ++FErrorCount;
      Manager().FollowRun(*this, started.run);
    } catch (...) {
      launchError = std::current_exception();
    }
    FResultText = GetResultText();
    LogResultText();
    if (launchError) std::rethrow_exception(launchError);
  } catch (const Exception& error) {
    // A launch that raised an Exception normally leaves two log lines, the result line and then
    // this one. Exceptions of other types pass on to the caller.
    FResultText = std::string("execute error: ") + error.what();
    LogResultText();  // an exception from here reaches the caller
  }
}

// Copies run state only: the texts, the slots and the terminated mark stay this task's own.
void TCronTask::TakeRunState(const TCronTask& from) {
  FRunCount = from.FRunCount;
  FErrorCount = from.FErrorCount;
  FResultCode = from.FResultCode;
  FLastRun = from.FLastRun;
  FResultText = from.FResultText;
  FLastResult = from.FLastResult;
  FLastRunId = from.FLastRunId;
}

void TCronTask::RunEnded(TRunId run, const EndedRun& ended, TDateTime end) {
  // Runs can overlap, so an older run may end after a newer one has started; its end must not
  // overwrite the newer run's result.
  if (run != FLastRunId) return;
  FLastResult = {.outcome = ended.stopCause == TStopCause::scNone ? TRunOutcome::roExited : TRunOutcome::roStopped,
                 .exitCode = ended.exitCode,
                 .start = ended.start,
                 .end = end,
                 .seconds = ended.seconds};
}

// Taking over the id is what lets the later RunEnded reach this task. The counters and FLastRun
// are left alone, as this task launched nothing.
void TCronTask::AdoptRun(TRunId run, TDateTime start) {
  FLastRunId = run;
  FLastResult = {.outcome = TRunOutcome::roRunning, .start = start};
}

std::string TCronTask::GetResultText() const { return ShellResultLogText(FResultCode); }

void TCronTask::LogResultText() {
  // Joined directly rather than formatted, so that a text holding a zero byte
  // is written whole.
  Manager().Logger(TaskTextForLog(Manager().System(), FTexts.name) + "\t" + FResultText);
}

bool TCronTask::Matches(TDateTime moment) const { return Matches(FieldValuesAt(moment)); }

bool TCronTask::IsDue(TDateTime moment) {
  try {
    // The conversion runs before the other overload is entered, outside its try block, so this
    // function needs its own: a moment that cannot be converted counts as not due.
    return IsDue(FieldValuesAt(moment));
  } catch (...) {
    return false;
  }
}

bool TCronTask::IsDue(const FieldValues& values) {
  try {
    const bool due = Matches(values);
    // The trace is built only at the debug level, where each check also replaces FResultText, and
    // with it any earlier launch result that ResultText would return.
    if (Manager().LogLevel() == llDebug) {
      std::string trace;
      for (const FieldInfo& info : kScheduleFields) {
        trace += std::string(" ") + info.traceName + ":" +
                 BoolToYN(FSlots.Has(info.field, values[info.field]));
      }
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
  // Each line goes through FResultText, which afterwards holds the last one, the day of week.
  for (const ScheduleField field : kDumpOrder) {
    FResultText = SlotLine(InfoOf(field), SlotsOf(field));
    LogResultText();
  }
}

// --- Slots ---

std::span<std::uint8_t> TCronTask::SlotsOf(ScheduleField field) {
  switch (field) {
    case ScheduleField::sfMinute:
      return arMinute;
    case ScheduleField::sfHour:
      return arHour;
    case ScheduleField::sfDayOfMonth:
      return arDayOfMonth;
    case ScheduleField::sfMonth:
      return arMonth;
    case ScheduleField::sfDayOfWeek:
      return arDayOfWeek;
  }
  return {};
}

std::span<const std::uint8_t> TCronTask::SlotsOf(ScheduleField field) const {
  // The cast only reuses the switch above: that overload writes nothing, and its span turns
  // read-only on return.
  return const_cast<TCronTask&>(*this).SlotsOf(field);
}

bool TCronTask::IsSet(ScheduleField field, int value) const {
  // Tells the optimiser what SlotsOf already knows: no sixth field.
  if (static_cast<std::size_t>(field) >= kScheduleFields.size()) return false;
  const std::span<const std::uint8_t> slots = SlotsOf(field);
  // Day of month 1 is index 0, and day 0 gives -1, which the range check below turns into false;
  // minute 60 gives 60, just past the last slot, and is false too.
  const int index = value - InfoOf(field).low;
  return index >= 0 && index < static_cast<int>(slots.size()) && slots[index] != 0;
}

bool TCronTask::IsMinute(std::uint16_t value) const { return IsSet(ScheduleField::sfMinute, value); }
bool TCronTask::IsHour(std::uint16_t value) const { return IsSet(ScheduleField::sfHour, value); }
bool TCronTask::IsDayOfMonth(std::uint16_t value) const {
  return IsSet(ScheduleField::sfDayOfMonth, value);
}
bool TCronTask::IsMonth(std::uint16_t value) const { return IsSet(ScheduleField::sfMonth, value); }
bool TCronTask::IsDayOfWeek(std::uint16_t value) const {
  return IsSet(ScheduleField::sfDayOfWeek, value);
}

}  // namespace zarn
