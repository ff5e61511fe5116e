/*
 * Exercises a scheduled task from its setters through the due check to the launch and the log line
 * that follows. The fixture's task belongs to a manager that runs on a fake system, so clock,
 * files and launches stay in memory and can be set or read by a test. The log level decides
 * whether a due check leaves a trace, while a launch is logged at both levels tried here. Two
 * texts are kept apart throughout: ResultText holds the last line made for the log, and
 * GetResultText is worked out from the last launch's code.
 */
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/fields/field_diagnosis.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/task_values.h"
#include "native/cp932.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::FakeSystem;
using testing::LogMessages;

// The fake's default clock is 12:00 on Wednesday 1 May 2024 and its AppDir
// "C:\zarn\", so today's log file is:
const char* const kLogFile = "C:\\zarn\\log\\2024-05-01.log";

// A fake whose next `failures` log writes fail with `message`.
class FlakySystem : public FakeSystem {
 public:
  // A failing write uses up one failure and stores nothing, so the count tells exactly how many
  // writes are lost before later ones reach the fake's files.
  void AppendToFile(const std::string& path, const std::string& bytes) override {
    if (failures > 0) {
      --failures;
      throw EInOutError(message);
    }
    FakeSystem::AppendToFile(path, bytes);
  }
  int failures = 0;
  std::string message = "disk full";
};

TDateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return EncodeDateTime({year, month, day, hour, minute, second, 0});
}

// Gives each test a fresh task, manager and fake system, with helpers to fill the five schedule
// fields and to read today's log.
class CronTaskTest : public ::testing::Test {
 protected:
  // Looks the file up with find, because operator[] would create an empty entry and upset tests
  // that check that no log file exists. The strings returned have no time stamp: each is the task
  // name, a tab and the text.
  std::vector<std::string> Log() {
    auto it = system.files.find(kLogFile);
    return it == system.files.end() ? std::vector<std::string>{} : LogMessages(it->second);
  }

  // The order is minute, hour, day of month, month, day of week. All five are strings, so swapped
  // arguments would compile and quietly test another schedule.
  void SetFields(TCronTask& t, const std::string& minute, const std::string& hour,
                 const std::string& dayOfMonth, const std::string& month,
                 const std::string& dayOfWeek) {
    t.SetMinute(minute);
    t.SetHour(hour);
    t.SetDayOfMonth(dayOfMonth);
    t.SetMonth(month);
    t.SetDayOfWeek(dayOfWeek);
  }

  // The declaration order matters: the manager is built on the system and the task on the manager,
  // and destruction runs the other way round, so neither outlives what it refers to.
  FlakySystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  TCronTask task{manager};
};

// --- Construction and setters ---

TEST_F(CronTaskTest, NewTaskIsEmptyAndNeverDue) {
  EXPECT_EQ(&manager, &task.Manager());
  EXPECT_EQ(0, task.RunCount());
  EXPECT_EQ(0, task.ErrorCount());
  EXPECT_EQ(0, task.ResultCode());
  EXPECT_EQ(0.0, task.LastRun());
  EXPECT_EQ("", task.ResultText());
  EXPECT_EQ("", task.Name());
  EXPECT_EQ("", task.Command());
  EXPECT_EQ("", task.Parameter());
  EXPECT_EQ("", task.DefaultDir());
  EXPECT_EQ("", task.Minute());
  EXPECT_FALSE(task.Terminated());
  // Running to 60 covers the whole range of the five fields and one value past the minutes, so a
  // slot set by default in one of them would show up.
  for (std::uint16_t v = 0; v <= 60; ++v) {
    EXPECT_FALSE(task.IsMinute(v) || task.IsHour(v) || task.IsDayOfMonth(v) ||
                 task.IsMonth(v) || task.IsDayOfWeek(v))
        << v;
  }
  EXPECT_FALSE(task.IsDue(system.Now()));
}

// An empty name and a command must lead to the same name in either order, so both setters have to
// apply the fallback, not just the one that usually runs last.
TEST_F(CronTaskTest, TaskWithoutNameIsNamedAfterItsCommandWhicheverSetterRunsFirst) {
  TCronTask nameFirst(manager);
  nameFirst.SetName("");
  nameFirst.SetCommand("C:\\bin\\backup.exe");
  EXPECT_EQ("C:\\bin\\backup.exe", nameFirst.Name());

  TCronTask commandFirst(manager);
  commandFirst.SetCommand("C:\\bin\\backup.exe");
  commandFirst.SetName("");
  EXPECT_EQ("C:\\bin\\backup.exe", commandFirst.Name());
}

TEST_F(CronTaskTest, TaskWithNameKeepsIt) {
  TCronTask nameFirst(manager);
  nameFirst.SetName("backup");
  nameFirst.SetCommand("C:\\bin\\backup.exe");
  EXPECT_EQ("backup", nameFirst.Name());
  EXPECT_EQ("C:\\bin\\backup.exe", nameFirst.Command());

  TCronTask commandFirst(manager);
  commandFirst.SetCommand("C:\\bin\\backup.exe");
  commandFirst.SetName("backup");
  EXPECT_EQ("backup", commandFirst.Name());
}

TEST_F(CronTaskTest, ScheduleTextsAreStoredTrimmed) {
  // Control characters are trimmed like blanks, here 0x01 and 0x1F. The blank after \x01 is also
  // needed by the compiler: a hex escape takes in all hex digits that follow, so without it the 0
  // of "0,6" would become part of the escape.
  SetFields(task, " 0,30 ", "\t9-17\r\n", "  *", "1-3,10-12 \n", "\x01 0,6\x1f");
  EXPECT_EQ("0,30", task.Minute());
  EXPECT_EQ("9-17", task.Hour());
  EXPECT_EQ("*", task.DayOfMonth());
  EXPECT_EQ("1-3,10-12", task.Month());
  EXPECT_EQ("0,6", task.DayOfWeek());
  EXPECT_TRUE(task.IsMinute(0));
  EXPECT_TRUE(task.IsMinute(30));
  EXPECT_FALSE(task.IsMinute(15));
  EXPECT_TRUE(task.IsHour(9));
  EXPECT_TRUE(task.IsHour(17));
  EXPECT_FALSE(task.IsHour(18));
  EXPECT_TRUE(task.IsDayOfMonth(31));
  EXPECT_TRUE(task.IsMonth(11));
  EXPECT_FALSE(task.IsMonth(5));
  EXPECT_TRUE(task.IsDayOfWeek(6));
  EXPECT_FALSE(task.IsDayOfWeek(3));
}

TEST_F(CronTaskTest, OtherTextsAreStoredUnchanged) {
  task.SetName(" my task ");
  task.SetCommand(" notepad.exe ");
  task.SetParameter(" a.txt ");
  task.SetDefaultDir(" C:\\work\\ ");
  EXPECT_EQ(" my task ", task.Name());
  EXPECT_EQ(" notepad.exe ", task.Command());
  EXPECT_EQ(" a.txt ", task.Parameter());
  EXPECT_EQ(" C:\\work\\ ", task.DefaultDir());
}

// Setting "5" after "*" must drop the other 59 minutes; adding the new slots to the old ones would
// leave minute 6 set.
TEST_F(CronTaskTest, SettingAFieldAgainReplacesItsSlots) {
  task.SetMinute("*");
  task.SetMinute("5");
  EXPECT_TRUE(task.IsMinute(5));
  EXPECT_FALSE(task.IsMinute(6));
  EXPECT_EQ("5", task.Minute());
}

TEST_F(CronTaskTest, SlotAccessorsAnswerFalseOutsideTheirField) {
  SetFields(task, "*", "*", "*", "*", "*");
  EXPECT_TRUE(task.IsMinute(0));
  EXPECT_TRUE(task.IsMinute(59));
  EXPECT_FALSE(task.IsMinute(60));
  // The largest 16-bit value must simply answer false. It is far beyond the 64 bits of a slot
  // mask, and shifting by such an amount is undefined in C++.
  EXPECT_FALSE(task.IsMinute(65535));
  EXPECT_TRUE(task.IsHour(23));
  EXPECT_FALSE(task.IsHour(24));
  EXPECT_FALSE(task.IsDayOfMonth(0));
  EXPECT_TRUE(task.IsDayOfMonth(1));
  EXPECT_TRUE(task.IsDayOfMonth(31));
  EXPECT_FALSE(task.IsDayOfMonth(32));
  EXPECT_FALSE(task.IsMonth(0));
  EXPECT_TRUE(task.IsMonth(12));
  EXPECT_FALSE(task.IsMonth(13));
  EXPECT_TRUE(task.IsDayOfWeek(0));
  EXPECT_TRUE(task.IsDayOfWeek(6));
  EXPECT_FALSE(task.IsDayOfWeek(7));
  EXPECT_FALSE(task.IsDayOfWeek(65535));
}

// --- IsDue ---

TEST_F(CronTaskTest, WorkingHoursOnWeekdaysArePlainAnd) {
  // The five fields are joined by a plain and. At 9:01 on a Wednesday four of them hold, yet the
  // minute alone makes the task not due.
  SetFields(task, "0", "9-17", "*", "*", "1-5");
  EXPECT_TRUE(task.IsDue(At(2024, 5, 1, 9, 0)));     // Wednesday
  EXPECT_TRUE(task.IsDue(At(2024, 5, 6, 17, 0)));    // Monday
  EXPECT_TRUE(task.IsDue(At(2024, 5, 10, 12, 0)));   // Friday
  EXPECT_FALSE(task.IsDue(At(2024, 5, 1, 9, 1)));    // minute
  EXPECT_FALSE(task.IsDue(At(2024, 5, 1, 8, 0)));    // hour
  EXPECT_FALSE(task.IsDue(At(2024, 5, 1, 18, 0)));   // hour
  EXPECT_FALSE(task.IsDue(At(2024, 5, 4, 9, 0)));    // Saturday
  EXPECT_FALSE(task.IsDue(At(2024, 5, 5, 9, 0)));    // Sunday
}

TEST_F(CronTaskTest, SundayIsZeroAndSevenIsNoDay) {
  SetFields(task, "*", "*", "*", "*", "0");
  EXPECT_TRUE(task.IsDue(At(2024, 5, 5, 12, 0)));    // Sunday
  EXPECT_FALSE(task.IsDue(At(2024, 5, 4, 12, 0)));   // Saturday
  EXPECT_FALSE(task.IsDue(At(2024, 5, 6, 12, 0)));   // Monday

  task.SetDayOfWeek("6");
  EXPECT_TRUE(task.IsDue(At(2024, 5, 4, 12, 0)));    // Saturday
  EXPECT_FALSE(task.IsDue(At(2024, 5, 5, 12, 0)));

  task.SetDayOfWeek("7");
  // 1 to 7 May 2024 covers each weekday once, so this shows that "7" matches no day at all, Sunday
  // included.
  for (int day = 1; day <= 7; ++day) EXPECT_FALSE(task.IsDue(At(2024, 5, day, 12, 0))) << day;
}

TEST_F(CronTaskTest, DayOfMonthAndDayOfWeekMustBothHoldFridayTheThirteenth) {
  // Classic cron treats two restricted day fields as alternatives; here both must hold, so Monday
  // the 13th and Friday the 10th are each refused.
  SetFields(task, "*", "*", "13", "*", "5");
  EXPECT_TRUE(task.IsDue(At(2024, 9, 13, 8, 30)));   // Friday 13 September 2024
  EXPECT_TRUE(task.IsDue(At(2024, 12, 13, 23, 59))); // Friday 13 December 2024
  EXPECT_TRUE(task.IsDue(At(2026, 2, 13, 0, 0)));    // Friday 13 February 2026
  EXPECT_FALSE(task.IsDue(At(2024, 5, 13, 8, 30)));  // Monday the 13th
  EXPECT_FALSE(task.IsDue(At(2024, 5, 10, 8, 30)));  // Friday the 10th
}

TEST_F(CronTaskTest, SecondsDoNotMatter) {
  SetFields(task, "30", "10", "*", "*", "*");
  EXPECT_TRUE(task.IsDue(At(2024, 5, 1, 10, 30, 0)));
  EXPECT_TRUE(task.IsDue(At(2024, 5, 1, 10, 30, 59)));
  // One millisecond before 10:31 still belongs to 10:30. Rounding the moment to the nearest minute
  // or second would move it into the next minute and lose the match.
  EXPECT_TRUE(task.IsDue(EncodeDateTime({2024, 5, 1, 10, 30, 59, 999})));
  EXPECT_FALSE(task.IsDue(At(2024, 5, 1, 10, 29, 59)));
  EXPECT_FALSE(task.IsDue(At(2024, 5, 1, 10, 31, 0)));
}

TEST_F(CronTaskTest, TheYearNeverMatters) {
  SetFields(task, "0", "0", "1", "5", "*");
  for (int year : {1900, 1999, 2024, 2100, 9999}) {
    EXPECT_TRUE(task.IsDue(At(year, 5, 1, 0, 0))) << year;
    EXPECT_FALSE(task.IsDue(At(year, 5, 2, 0, 0))) << year;
  }
}

TEST_F(CronTaskTest, DayThirtyOneIsDueOnlyInLongMonths) {
  SetFields(task, "0", "0", "31", "*", "*");
  EXPECT_TRUE(task.IsDue(At(2024, 1, 31, 0, 0)));
  EXPECT_TRUE(task.IsDue(At(2024, 12, 31, 0, 0)));
  // A month without a 31st is passed over: neither its last day nor the first day of the next
  // month stands in for it.
  EXPECT_FALSE(task.IsDue(At(2024, 4, 30, 0, 0)));
  EXPECT_FALSE(task.IsDue(At(2024, 5, 1, 0, 0)));
}

TEST_F(CronTaskTest, StepSyntaxMakesATaskNeverDue) {
  SetFields(task, "*/5", "*", "*", "*", "*");
  for (int minute = 0; minute < 60; ++minute) {
    EXPECT_FALSE(task.IsDue(At(2024, 5, 1, 12, minute))) << minute;
  }
}

TEST_F(CronTaskTest, AtInfoLevelACheckWritesNothing) {
  task.SetName("backup");
  SetFields(task, "*", "*", "*", "*", "*");
  EXPECT_TRUE(task.IsDue(system.Now()));
  task.SetMinute("59");
  EXPECT_FALSE(task.IsDue(system.Now()));
  EXPECT_EQ("", task.ResultText());
  // The file must not even be created, and the empty ResultText above shows that no trace text is
  // kept at this level either.
  EXPECT_EQ(0u, system.files.count(kLogFile));
}

TEST_F(CronTaskTest, AtDebugLevelADueTaskWritesItsTraceLine) {
  manager.SetLogLevel(llDebug);
  task.SetName("backup");
  SetFields(task, "*", "*", "*", "*", "*");
  EXPECT_TRUE(task.IsDue(At(2024, 5, 1, 9, 0)));
  EXPECT_EQ("NOW IS THE TIME.  Minute:Y Hour:Y DayOfMonth:Y Month:Y DayOfWeek:Y.",
            task.ResultText());
  // The stamp is the system clock's 12:00, not the 9:00 that was asked about: the log tells when
  // the check ran.
  EXPECT_EQ(system.files[kLogFile],
            "2024/05/01 12:00:00\tbackup\t"
            "NOW IS THE TIME.  Minute:Y Hour:Y DayOfMonth:Y Month:Y DayOfWeek:Y.\r\n");
}

// The trace needs all five answers, so evaluation can't stop at the first field that fails. In the
// first check the minute already fails, yet the hour and day after it still get their Y.
TEST_F(CronTaskTest, AtDebugLevelTheTraceEvaluatesAllFiveFields) {
  manager.SetLogLevel(llDebug);
  task.SetName("backup");
  SetFields(task, "0", "9-17", "*", "6", "1-5");
  // 12:05 on Saturday 4 May: minute, weekday fail; hour, day, month hold.
  EXPECT_FALSE(task.IsDue(At(2024, 5, 4, 12, 5)));
  EXPECT_EQ("Skipped.  Minute:N Hour:Y DayOfMonth:Y Month:N DayOfWeek:N.", task.ResultText());
  // 9:00 on Wednesday 1 May: only the month fails.
  EXPECT_FALSE(task.IsDue(At(2024, 5, 1, 9, 0)));
  EXPECT_EQ("Skipped.  Minute:Y Hour:Y DayOfMonth:Y Month:N DayOfWeek:Y.", task.ResultText());
  task.SetMonth("5");
  EXPECT_TRUE(task.IsDue(At(2024, 5, 1, 9, 0)));
  EXPECT_THAT(Log(),
              ElementsAre("backup\tSkipped.  Minute:N Hour:Y DayOfMonth:Y Month:N DayOfWeek:N.",
                          "backup\tSkipped.  Minute:Y Hour:Y DayOfMonth:Y Month:N DayOfWeek:Y.",
                          "backup\tNOW IS THE TIME.  Minute:Y Hour:Y DayOfMonth:Y Month:Y "
                          "DayOfWeek:Y."));
}

// The check asks with a minute's field values worked out once; that must be
// the same question, trace line included, as asking with the moment.
TEST_F(CronTaskTest, AskingWithAMinutesValuesIsAskingWithTheMoment) {
  manager.SetLogLevel(llDebug);
  task.SetName("t");
  SetFields(task, "0,30", "9-17", "1,13", "5,9", "3,5");
  // Each field lists two values, so the moments mix hits and misses. The first is due: minute 0,
  // hour 9, day 1, month 5, Wednesday. The one in 1850 lies before 30 December 1899, day zero of
  // Delphi's TDateTime, where values are negative.
  const TDateTime moments[] = {At(2024, 5, 1, 9, 0, 5),   At(2024, 9, 13, 17, 30, 59),
                               At(2024, 5, 4, 12, 5),     At(2024, 5, 13, 9, 30),
                               At(2023, 12, 31, 23, 59, 59), At(1850, 5, 1, 9, 0)};
  for (const TDateTime moment : moments) {
    const bool byMoment = task.IsDue(moment);
    // A copy is needed because the next IsDue overwrites ResultText.
    const std::string traceByMoment = task.ResultText();
    const bool byValues = task.IsDue(FieldValuesAt(moment));
    EXPECT_EQ(byMoment, byValues) << traceByMoment;
    EXPECT_EQ(traceByMoment, task.ResultText());
    EXPECT_EQ(byMoment, task.Matches(moment)) << traceByMoment;
  }
  // Two lines for each moment, 12 in all: both forms of IsDue write a trace, and Matches answers
  // the same question without writing one.
  EXPECT_EQ(2 * std::size(moments), Log().size());
}

TEST(TaskTexts, EachFieldNamesItsOwnText) {
  TTaskTexts texts;
  texts.minute = "mi";
  texts.hour = "h";
  texts.dayOfMonth = "dm";
  texts.month = "mo";
  texts.dayOfWeek = "dw";
  EXPECT_EQ("mi", texts.Field(ScheduleField::sfMinute));
  EXPECT_EQ("h", texts.Field(ScheduleField::sfHour));
  EXPECT_EQ("dm", texts.Field(ScheduleField::sfDayOfMonth));
  EXPECT_EQ("mo", texts.Field(ScheduleField::sfMonth));
  EXPECT_EQ("dw", texts.Field(ScheduleField::sfDayOfWeek));
  // Field gives access to the member itself, so an assignment through it changes the text; a
  // returned copy would leave month at "mo".
  texts.Field(ScheduleField::sfMonth) = "12";
  EXPECT_EQ("12", texts.month);
}

TEST_F(CronTaskTest, TraceReplacesResultTextButNotTheLaunchResult) {
  task.SetName("t");
  SetFields(task, "0", "*", "*", "*", "*");
  system.launchResult = [](const testing::Launch&) { return 2; };
  task.Execute();
  manager.SetLogLevel(llDebug);
  // The trace of this check overwrites ResultText. The launch's code 2 stays as it was, which is
  // why GetResultText still gives the file-not-found text.
  EXPECT_FALSE(task.IsDue(At(2024, 5, 1, 12, 1)));
  EXPECT_EQ("Skipped.  Minute:N Hour:Y DayOfMonth:Y Month:Y DayOfWeek:Y.", task.ResultText());
  EXPECT_EQ("The specified file was not found.", task.GetResultText());
}

TEST_F(CronTaskTest, AtDebugLevelAFailingTraceWriteMakesTheTaskNotDue) {
  manager.SetLogLevel(llDebug);
  SetFields(task, "*", "*", "*", "*", "*");
  system.unwritable.insert("C:\\zarn\\log\\");
  // Starts as true so that the check below can only pass if IsDue really returned false.
  bool due = true;
  EXPECT_NO_THROW(due = task.IsDue(system.Now()));
  EXPECT_FALSE(due);
  EXPECT_THAT(system.launches, IsEmpty());

  // At the info level nothing is written, so the same task is due.
  manager.SetLogLevel(llInfo);
  // The outcome of a check thus depends on the log level when the log folder can't be written: at
  // debug level a matching task is skipped, at info level it is due.
  EXPECT_TRUE(task.IsDue(system.Now()));
}

TEST_F(CronTaskTest, AnyExceptionInTheCheckMakesTheTaskNotDue) {
  // An exception that is not a zarn::Exception is swallowed as well.
  class ThrowingSystem : public FakeSystem {
   public:
    // Writing the trace calls this to make the log folder, so the exception starts deep inside the
    // check and must be stopped by IsDue itself.
    void ForceDirectories(const std::string&) override { throw std::runtime_error("boom"); }
  } throwing;
  auto ownedOther = MakeIdlePtr<TZarnManage>(throwing);
  TZarnManage& other = *ownedOther;
  other.SetLogLevel(llDebug);
  TCronTask t(other);
  SetFields(t, "*", "*", "*", "*", "*");
  EXPECT_FALSE(t.IsDue(throwing.Now()));
}

// --- DumpSlots ---

TEST_F(CronTaskTest, DumpSlotsWritesFiveLinesByteForByte) {
  manager.SetLogLevel(llDebug);
  task.SetName("backup");
  SetFields(task, "0,30", "9-17", "1,15", "1-3,10-12", "0,6");
  task.DumpSlots();
  const std::string minute =
      "arMinute:0:Y 1:N 2:N 3:N 4:N 5:N 6:N 7:N 8:N 9:N 10:N 11:N 12:N 13:N 14:N 15:N 16:N "
      "17:N 18:N 19:N 20:N 21:N 22:N 23:N 24:N 25:N 26:N 27:N 28:N 29:N 30:Y 31:N 32:N 33:N "
      "34:N 35:N 36:N 37:N 38:N 39:N 40:N 41:N 42:N 43:N 44:N 45:N 46:N 47:N 48:N 49:N 50:N "
      "51:N 52:N 53:N 54:N 55:N 56:N 57:N 58:N 59:N ";
  const std::string dayOfMonth =
      "arDayOfMonth:1:Y 2:N 3:N 4:N 5:N 6:N 7:N 8:N 9:N 10:N 11:N 12:N 13:N 14:N 15:Y 16:N "
      "17:N 18:N 19:N 20:N 21:N 22:N 23:N 24:N 25:N 26:N 27:N 28:N 29:N 30:N 31:N ";
  const std::string hour =
      "arHour:0:N 1:N 2:N 3:N 4:N 5:N 6:N 7:N 8:N 9:Y 10:Y 11:Y 12:Y 13:Y 14:Y 15:Y 16:Y 17:Y "
      "18:N 19:N 20:N 21:N 22:N 23:N ";
  const std::string month = "arMonth:1:Y 2:Y 3:Y 4:N 5:N 6:N 7:N 8:N 9:N 10:Y 11:Y 12:Y ";
  const std::string dayOfWeek = "arDayOfWeek:0:Y 1:N 2:N 3:N 4:N 5:N 6:Y ";
  // The lines come as minute, day of month, hour, month, day of week, which is not the order of
  // the fields in a schedule.
  EXPECT_EQ(system.files[kLogFile], "2024/05/01 12:00:00\tbackup\t" + minute + "\r\n" +
                                        "2024/05/01 12:00:00\tbackup\t" + dayOfMonth + "\r\n" +
                                        "2024/05/01 12:00:00\tbackup\t" + hour + "\r\n" +
                                        "2024/05/01 12:00:00\tbackup\t" + month + "\r\n" +
                                        "2024/05/01 12:00:00\tbackup\t" + dayOfWeek + "\r\n");
  // Each line passes through ResultText on its way to the log, so the last one remains there.
  EXPECT_EQ(dayOfWeek, task.ResultText());
}

TEST_F(CronTaskTest, DumpSlotsOfAnEmptyTaskIsAllNo) {
  task.SetName("t");
  task.DumpSlots();
  EXPECT_THAT(Log(), ElementsAre(::testing::StartsWith("t\tarMinute:0:N 1:N"),
                                 ::testing::StartsWith("t\tarDayOfMonth:1:N 2:N"),
                                 ::testing::StartsWith("t\tarHour:0:N"),
                                 "t\tarMonth:1:N 2:N 3:N 4:N 5:N 6:N 7:N 8:N 9:N 10:N 11:N 12:N ",
                                 "t\tarDayOfWeek:0:N 1:N 2:N 3:N 4:N 5:N 6:N "));
}

TEST_F(CronTaskTest, DumpSlotsLeavesTheLevelToItsCaller) {
  // The loader calls DumpSlots only at the debug level; the dump
  // itself writes whenever it is called.
  manager.SetLogLevel(llInfo);
  task.DumpSlots();
  EXPECT_EQ(5u, Log().size());
}

// Unlike IsDue, which turns a failed write into "not due", the dump has no answer to give and lets
// the exception out.
TEST_F(CronTaskTest, DumpSlotsPassesAWriteFailureToItsCaller) {
  manager.SetLogLevel(llDebug);
  system.unwritable.insert("C:\\zarn\\log\\");
  system.writeErrorMessage = "Access is denied";
  try {
    task.DumpSlots();
    // FAIL returns from the test instead of throwing, so the handler below can't mistake it for
    // the expected error.
    FAIL() << "DumpSlots swallowed the write failure";
  } catch (const EInOutError& error) {
    EXPECT_STREQ("Access is denied", error.what());
  }
  EXPECT_EQ(0u, system.files.count(kLogFile));
}

// --- Execute ---

TEST_F(CronTaskTest, ExecuteLaunchesTheCommandThroughTheShell) {
  task.SetName("edit");
  task.SetCommand("C:\\doc\\note.txt");
  task.SetParameter("/p");
  task.SetDefaultDir("C:\\doc");
  task.Execute();
  ASSERT_EQ(1u, system.launches.size());
  EXPECT_EQ("C:\\doc\\note.txt", system.launches[0].file);
  EXPECT_EQ("/p", system.launches[0].parameters);
  EXPECT_EQ("C:\\doc", system.launches[0].directory);
  EXPECT_EQ(5, system.launches[0].showCommand);  // SW_SHOW
}

// The "show" element, letter case and outer blanks aside; anything else is
// the normal window, and said to be misread unless it is empty.
TEST_F(CronTaskTest, ShowElementGivesEachLaunchItsShowCommand) {
  // The misread column is what separates the cases that show 5: "" and "normal" pass without
  // remark, while "maximized" falls back to the same window and is reported.
  const struct {
    const char* text;
    int showCommand;
    bool misread;
  } cases[] = {
      {"", 5, false},         {"normal", 5, false},  {" Minimized ", 7, false},
      {"HIDDEN", 0, false},   {"maximized", 5, true}, {"hide", 5, true},
      {"min imized", 5, true},
  };
  // Starts from the default texts so that a note from TaskFieldNote below can only come from the
  // show text.
  task.SetTexts(DefaultTaskTexts());
  task.SetCommand("job.bat");
  for (const auto& c : cases) {
    task.SetShow(c.text);
    task.Execute();
    // Stops the test here if nothing was launched, since back() on an empty vector is undefined.
    ASSERT_FALSE(system.launches.empty());
    EXPECT_EQ(c.showCommand, system.launches.back().showCommand) << c.text;
    // The text is kept as given, blanks and letter case included; " Minimized " is cleaned only
    // when it is interpreted.
    EXPECT_EQ(c.text, task.Texts().show);
    EXPECT_EQ(c.misread, IsLaunchShowMisread(c.text)) << c.text;
    EXPECT_EQ(c.misread, !TaskFieldNote(task).empty()) << c.text;
  }
}

TEST_F(CronTaskTest, ExampleBackupLineForReturnCode42) {
  task.SetName("backup");
  system.launchResult = [](const testing::Launch&) { return 42; };
  task.Execute();
  EXPECT_EQ(system.files[kLogFile], "2024/05/01 12:00:00\tbackup\tOK, executed. return code #42.\r\n");
}

// One launch: the code the shell returns, the error count expected after it and the text expected
// in the task and in the log.
struct LaunchCase {
  std::int32_t result;
  int errors;
  const char* text;
};

class ExecuteResult : public CronTaskTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(ExecuteResult, CountsRecordsAndLogsTheLaunch) {
  const LaunchCase& c = GetParam();
  task.SetName("job");
  task.SetCommand("C:\\bin\\job.exe");
  const TDateTime before = system.Now();
  system.launchResult = [&](const testing::Launch&) {
    // Sleeping moves the fake clock forward during the call. A LastRun read before the launch
    // would equal the earlier time and fail the checks below, and the log stamp moves to 12:00:03
    // for the same reason.
    system.Sleep(3000);  // the shell call takes three seconds
    return c.result;
  };
  task.Execute();
  EXPECT_EQ(1u, system.launches.size());
  EXPECT_EQ(1, task.RunCount());
  EXPECT_EQ(c.errors, task.ErrorCount());
  EXPECT_EQ(c.result, task.ResultCode());
  // LastRun is taken after the shell call has returned.
  EXPECT_GT(task.LastRun(), before);
  EXPECT_DOUBLE_EQ(system.Now(), task.LastRun());
  EXPECT_EQ(c.text, task.ResultText());
  EXPECT_EQ(c.text, task.GetResultText());
  EXPECT_EQ(system.files[kLogFile], std::string("2024/05/01 12:00:03\tjob\t") + c.text + "\r\n");
}

// Codes above 32 are successes. The pair 33 and 32 pins that border, and the negative codes show
// that the comparison is signed: read as unsigned, -5 would be a huge number and pass as a
// success.
INSTANTIATE_TEST_SUITE_P(
    Launches, ExecuteResult,
    ::testing::Values(LaunchCase{33, 0, "OK, executed. return code #33."},
                      LaunchCase{32, 1, "The specified dynamic-link library was not found."},
                      LaunchCase{2, 1, "The specified file was not found."},
                      LaunchCase{1, 1, "Some error occured. #1"},
                      LaunchCase{0, 1, "The operating system is out of memory or resources."},
                      LaunchCase{-5, 1, "Some error occured. #-5"},
                      LaunchCase{INT32_MIN, 1, "Some error occured. #-2147483648"},
                      LaunchCase{INT32_MAX, 0, "OK, executed. return code #2147483647."}));

TEST_F(CronTaskTest, RunningTwiceCountsTwiceWithAFreshLastRun) {
  task.SetName("job");
  int call = 0;
  // The first launch succeeds with 42 and the second fails with 2, so the error count must end at
  // 1 while the run count reaches 2.
  system.launchResult = [&](const testing::Launch&) { return ++call == 1 ? 42 : 2; };
  task.Execute();
  const TDateTime first = task.LastRun();
  // Without this minute the clock might not move between the launches, and the later LastRun could
  // not be told from the first.
  system.Sleep(60000);
  task.Execute();
  EXPECT_EQ(2, task.RunCount());
  EXPECT_EQ(1, task.ErrorCount());
  EXPECT_EQ(2, task.ResultCode());
  EXPECT_GT(task.LastRun(), first);
  EXPECT_THAT(Log(), ElementsAre("job\tOK, executed. return code #42.",
                                 "job\tThe specified file was not found."));
}

TEST_F(CronTaskTest, RunIsLoggedAtEveryLevel) {
  manager.SetLogLevel(llDebug);
  task.SetName("job");
  task.Execute();
  // No launchResult is set here, so the 42 is the fake's own answer.
  EXPECT_THAT(Log(), ElementsAre("job\tOK, executed. return code #42."));
}

TEST_F(CronTaskTest, TerminatedTaskDoesNothing) {
  task.SetName("job");
  task.SetCommand("job.exe");
  // The flag is set before Execute, which must return at once: no launch, no count, no log line,
  // and the fields keep their initial values.
  task.Terminate();
  task.Execute();
  EXPECT_THAT(system.launches, IsEmpty());
  EXPECT_EQ(0, task.RunCount());
  EXPECT_EQ(0, task.ErrorCount());
  EXPECT_EQ(0, task.ResultCode());
  EXPECT_EQ(0.0, task.LastRun());
  EXPECT_EQ("", task.ResultText());
  EXPECT_EQ(0u, system.files.count(kLogFile));
}

// Every log write fails here. The result line's exception is caught and turned into an error line;
// that second write fails as well, and its exception has nothing left to catch it. The launch has
// been counted by then, so the caller sees an exception although the program was started.
TEST_F(CronTaskTest, LogFailureAtInfoLevelStillLaunchesAndCountsThenRaises) {
  task.SetName("job");
  system.unwritable.insert("C:\\zarn\\log\\");
  system.writeErrorMessage = "Access is denied";
  try {
    task.Execute();
    FAIL() << "the second write's failure did not reach the caller";
  } catch (const EInOutError& error) {
    EXPECT_STREQ("Access is denied", error.what());
  }
  EXPECT_EQ(1u, system.launches.size());
  EXPECT_EQ(1, task.RunCount());
  // Only the launch's code counts as an error; a log that can't be written doesn't.
  EXPECT_EQ(0, task.ErrorCount());
  EXPECT_EQ(42, task.ResultCode());
  EXPECT_NE(0.0, task.LastRun());
  EXPECT_EQ("execute error: Access is denied", task.ResultText());
  EXPECT_EQ("OK, executed. return code #42.", task.GetResultText());
}

TEST_F(CronTaskTest, FailedResultLineIsFollowedByTheErrorLine) {
  task.SetName("job");
  // With one failure the result line is lost and the error line that follows gets through, so
  // Execute returns normally and the log holds just the error line.
  system.failures = 1;
  system.message = "disk full";
  EXPECT_NO_THROW(task.Execute());
  EXPECT_EQ(1, task.RunCount());
  EXPECT_EQ("execute error: disk full", task.ResultText());
  EXPECT_THAT(Log(), ElementsAre("job\texecute error: disk full"));
}

TEST_F(CronTaskTest, PlatformExceptionFromTheLaunchIsLoggedAfterTheResultLine) {
  task.SetName("job");
  // The return type has to be spelled out: a lambda that only throws would be deduced to return
  // void and could not stand in for a launch.
  system.launchResult = [](const testing::Launch&) -> std::int32_t {
    throw Exception("shell failed");
  };
  EXPECT_NO_THROW(task.Execute());
  EXPECT_EQ(0, task.RunCount());
  EXPECT_EQ(0, task.ErrorCount());
  EXPECT_EQ(0.0, task.LastRun());
  EXPECT_EQ("execute error: shell failed", task.ResultText());
  // The result line is written even though the launch raised. The code is still its initial 0,
  // hence the memory text, although the system never returned such a code.
  EXPECT_THAT(Log(), ElementsAre("job\tThe operating system is out of memory or resources.",
                                 "job\texecute error: shell failed"));
}

TEST_F(CronTaskTest, OtherExceptionsFromTheLaunchReachTheCallerAfterTheResultLine) {
  task.SetName("job");
  system.launchResult = [](const testing::Launch&) -> std::int32_t {
    throw std::runtime_error("not ours");
  };
  // Execute handles the program's own Exception but not other standard ones, so this one gets out.
  // The result line is still written on the way, but no error line follows it.
  EXPECT_THROW(task.Execute(), std::runtime_error);
  EXPECT_EQ(0, task.RunCount());
  EXPECT_THAT(Log(), ElementsAre("job\tThe operating system is out of memory or resources."));
}

TEST_F(CronTaskTest, FailingResultLineReplacesTheLaunchException) {
  // The result line is written whatever the launch raised, and its own
  // exception replaces the launch's; the error line then writes fine.
  task.SetName("job");
  system.launchResult = [](const testing::Launch&) -> std::int32_t {
    throw std::runtime_error("not ours");
  };
  system.failures = 1;
  // The runtime_error would have reached the caller. The write failure raised while it was on its
  // way takes its place, and that is a kind Execute handles.
  EXPECT_NO_THROW(task.Execute());
  EXPECT_THAT(Log(), ElementsAre("job\texecute error: disk full"));
}

// --- Result texts ---

struct ResultTextCase {
  // The launch code; negative values are allowed, as the shell's answer is a signed 32-bit number.
  std::int32_t code;
  const char* text;
};

class ResultTextTable : public CronTaskTest,
                        public ::testing::WithParamInterface<ResultTextCase> {};

TEST_P(ResultTextTable, GivesTheTextOfTheCode) {
  const ResultTextCase& c = GetParam();
  system.launchResult = [&](const testing::Launch&) { return c.code; };
  task.Execute();
  EXPECT_EQ(c.text, task.GetResultText());
  // GetResultText neither reads nor changes ResultText.
  manager.SetLogLevel(llDebug);
  // At debug level this check puts a "Skipped." trace into ResultText, as the task has no
  // schedule. The two texts now differ, which proves that GetResultText is rebuilt from the code.
  task.IsDue(system.Now());
  EXPECT_EQ(c.text, task.GetResultText());
  EXPECT_NE(c.text, task.ResultText());
}

// Besides each code with a text of its own, the table takes codes from the gaps between them (1,
// 4, 12, 25) and below zero, which share the general text with the number added, and the successes
// from 33 up.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultTextTable,
    ::testing::Values(
        ResultTextCase{0, "The operating system is out of memory or resources."},
        ResultTextCase{2, "The specified file was not found."},
        ResultTextCase{3, "The specified path was not found."},
        ResultTextCase{5, "The operating system denied access to the specified file."},
        ResultTextCase{8, "There was not enough memory to complete the operation."},
        ResultTextCase{11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
        ResultTextCase{26, "A sharing violation occurred."},
        ResultTextCase{27, "The filename association is incomplete or invalid."},
        ResultTextCase{28,
                       "The DDE transaction could not be completed because the request timed "
                       "out."},
        ResultTextCase{29, "The DDE transaction failed."},
        ResultTextCase{30,
                       "The DDE transaction could not be completed because other DDE "
                       "transactions were being processed."},
        ResultTextCase{31, "There is no application associated with the given filename extension."},
        ResultTextCase{32, "The specified dynamic-link library was not found."},
        ResultTextCase{1, "Some error occured. #1"},
        ResultTextCase{4, "Some error occured. #4"},
        ResultTextCase{12, "Some error occured. #12"},
        ResultTextCase{25, "Some error occured. #25"},
        ResultTextCase{-1, "Some error occured. #-1"},
        ResultTextCase{INT32_MIN, "Some error occured. #-2147483648"},
        ResultTextCase{33, "OK, executed. return code #33."},
        ResultTextCase{42, "OK, executed. return code #42."},
        ResultTextCase{INT32_MAX, "OK, executed. return code #2147483647."}));

// The initial code is 0, so GetResultText alone can't tell a task that never ran from one whose
// launch returned 0; the empty ResultText or a run count of 0 can.
TEST_F(CronTaskTest, NewTaskResultTextIsThatOfCodeZero) {
  EXPECT_EQ("The operating system is out of memory or resources.", task.GetResultText());
  EXPECT_EQ("", task.ResultText());
}

// --- LogResultText ---

TEST_F(CronTaskTest, LogResultTextJoinsNameAndResultTextWithATab) {
  task.SetName("名前");
  task.Execute();
  // Drops the line written by Execute, so the file compared below holds only what LogResultText
  // writes.
  system.files.clear();
  task.LogResultText();
  // Texts are UTF-8 in memory and CP932 in the log file, so the expected line is converted as a
  // whole before the bytes are compared; the Japanese name would differ otherwise.
  EXPECT_EQ(system.files[kLogFile],
            Utf8ToCp932("2024/05/01 12:00:00\t名前\tOK, executed. return code #42.\r\n"));
}

}  // namespace
}  // namespace zarn
