#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/date_time.h"
#include "engine/fields/schedule_slots.h"
#include "engine/run_id.h"
#include "engine/runs/if_running.h"
#include "engine/runs/run_book.h"
#include "engine/runs/run_result.h"
#include "engine/schedule_field.h"
#include "engine/scheduler/launch_show.h"
#include "engine/task_values.h"

namespace zarn {

class TZarnManage;

// One scheduled job: its texts from the schedule file, the slot arrays parsed
// from its five schedule fields, its run counters and its last result.
class TCronTask {
 public:
  explicit TCronTask(TZarnManage& manager);

  // --- Setters of the schedule file's values ---
  void SetName(const std::string& text);
  void SetCommand(const std::string& text);
  void SetParameter(const std::string& text) { FTexts.parameter = text; }
  void SetDefaultDir(const std::string& text);
  void SetMinute(const std::string& text);
  void SetHour(const std::string& text);
  void SetDayOfMonth(const std::string& text);
  void SetMonth(const std::string& text);
  void SetDayOfWeek(const std::string& text);
  // The five above: stores the trimmed text and sets the field's slots.
  void SetField(ScheduleField field, const std::string& text);
  void SetShow(const std::string& text);
  void SetWake(const std::string& text);
  void SetEnabled(const std::string& text);
  void SetCatchUp(const std::string& text);
  void SetIfRunning(const std::string& text);
  void SetTimeLimit(const std::string& text);
  // One value through its setter above.
  void SetValue(TTaskValue value, const std::string& text);
  // All of them, in the table's order: the name before the command it
  // falls back to.
  void SetTexts(const TTaskTexts& texts);

  // --- Running ---
  // Launches the command once through the manager's run watcher, counts and
  // logs the result; the manager follows the run when the shell started a
  // process.
  void Execute();
  // The end of one of the task's runs, or of a run of a task of the same
  // name before a reload: kept when it is the task's last run.
  void RunEnded(TRunId run, const EndedRun& ended, TDateTime end);
  // A reload's task takes the newest run in progress of its name as its
  // last run.
  void AdoptRun(TRunId run, TDateTime start);
  // Whether the task is due at the moment's minute, or at the minute of
  // these values, by ScheduleSlots::Matches; at the debug level, with a
  // trace line.
  bool IsDue(TDateTime moment);
  bool IsDue(const FieldValues& values);
  // Whether the moment falls in all five fields, without a trace line.
  bool Matches(TDateTime moment) const;
  bool Matches(const FieldValues& values) const { return FSlots.Matches(values); }
  // Whether the minute or the hour field begins with "*": such a task runs
  // as the clock says even in minutes the clock repeats.
  bool FollowsTheClock() const { return FSlots.followsTheClock; }
  std::string GetResultText() const;
  void LogResultText();
  // Carries another task's run state over to this one, as a save does for
  // a task it did not change: the counters, the last run and its result.
  // Any run state added later belongs here too.
  void TakeRunState(const TCronTask& from);
  void DumpSlots();

  // A task asked to end launches nothing more.
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  bool IsMinute(std::uint16_t value) const;
  bool IsHour(std::uint16_t value) const;
  bool IsDayOfMonth(std::uint16_t value) const;
  bool IsMonth(std::uint16_t value) const;
  bool IsDayOfWeek(std::uint16_t value) const;
  // Whether the field's slot array sets the value.
  bool IsSet(ScheduleField field, int value) const;
  // The five slot arrays as bits, kept by the setters.
  const ScheduleSlots& Slots() const { return FSlots; }

  // --- Read access ---
  TZarnManage& Manager() const { return FManager; }
  std::int32_t RunCount() const { return FRunCount; }
  std::int32_t ErrorCount() const { return FErrorCount; }
  std::int32_t ResultCode() const { return FResultCode; }
  TDateTime LastRun() const { return FLastRun; }
  const std::string& ResultText() const { return FResultText; }
  const TTaskTexts& Texts() const { return FTexts; }
  const std::string& Name() const { return FTexts.name; }
  const std::string& Command() const { return FTexts.command; }
  const std::string& Parameter() const { return FTexts.parameter; }
  const std::string& DefaultDir() const { return FTexts.defaultDir; }
  const std::string& Minute() const { return FTexts.minute; }
  const std::string& Hour() const { return FTexts.hour; }
  const std::string& DayOfMonth() const { return FTexts.dayOfMonth; }
  const std::string& Month() const { return FTexts.month; }
  const std::string& DayOfWeek() const { return FTexts.dayOfWeek; }
  const std::string& FieldText(ScheduleField field) const { return FTexts.Field(field); }
  TLaunchShow Show() const { return FShow; }
  bool Wakes() const { return FWakes; }
  // An off task runs only by hand.
  bool Enabled() const { return FEnabled; }
  // Whether a run missed while nothing checked the file is made good once.
  bool CatchesUp() const { return FCatchesUp; }
  TIfRunning IfRunning() const { return FIfRunning; }
  // Whole minutes a run may go on; none: no limit.
  std::optional<std::int32_t> TimeLimit() const { return FTimeLimit; }
  // How the last run stands: in progress, its exit code, ended by Zarn, a
  // failed launch, not followed, or never run.
  const LastRunResult& LastResult() const { return FLastResult; }
  // The last run, kNotFollowed when it is not followed (or none).
  TRunId LastRunId() const { return FLastRunId; }

 private:
  template <ScheduleField Field>
  using SlotArray = std::array<std::uint8_t, InfoOf(Field).SlotCount()>;

  std::span<std::uint8_t> SlotsOf(ScheduleField field);
  std::span<const std::uint8_t> SlotsOf(ScheduleField field) const;

  TZarnManage& FManager;
  // Beside the manager, so that a check reads one cache line of a task that
  // is not due.
  ScheduleSlots FSlots;
  std::int32_t FRunCount = 0;
  std::int32_t FErrorCount = 0;
  SlotArray<ScheduleField::sfMinute> arMinute{};
  SlotArray<ScheduleField::sfDayOfMonth> arDayOfMonth{};
  SlotArray<ScheduleField::sfHour> arHour{};
  SlotArray<ScheduleField::sfMonth> arMonth{};
  SlotArray<ScheduleField::sfDayOfWeek> arDayOfWeek{};
  std::int32_t FResultCode = 0;
  TDateTime FLastRun = 0;
  std::string FResultText;
  TTaskTexts FTexts;
  TLaunchShow FShow = TLaunchShow::lsNormal;
  bool FWakes = false;
  bool FEnabled = true;
  bool FCatchesUp = false;
  TIfRunning FIfRunning = TIfRunning::irParallel;
  std::optional<std::int32_t> FTimeLimit;
  LastRunResult FLastResult;
  TRunId FLastRunId = kNotFollowed;

  bool FTerminated = false;
};

}  // namespace zarn
