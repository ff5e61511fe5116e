#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/scheduler/catch_up.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/schedule_file.h"

namespace zarn {
namespace {

using testing::FakeSystem;
using testing::ScheduleXml;
using testing::TaskSpec;

constexpr const char* kSchedule = "C:\\sched\\zarntab.xml";

// The tasks every case runs: a nightly backup and an hourly one that catch
// up, the same nightly run without it, and a task of every minute that
// catches up too.
std::string CatchUpSchedule(const std::vector<TaskSpec>& extra = {}) {
  std::vector<TaskSpec> tasks = {{"backup", "backup.bat", "0", "3"},
                                 {"report", "report.bat", "0", "3"},
                                 {"hourly", "hourly.bat", "0"},
                                 {"often", "often.bat"}};
  tasks.insert(tasks.end(), extra.begin(), extra.end());
  std::string xml = ScheduleXml(tasks);
  for (const TaskSpec& task : tasks) {
    if (task.name == "report") continue;
    const std::string start = "<task name='" + task.name + "'>";
    xml.insert(xml.find(start) + start.size(), "<catchup> 1 </catchup>");
  }
  return xml;
}

// How Zarn stops checking between its two stretches of checking.
enum class Gap {
  kNone,   // it never ran on this file before
  kExit,   // the program ends and starts again
  kCrash,  // the program dies while the backup launches: the disk as it was then
  kStop,   // the scheduler is stopped and started again
  kSleep,  // the PC sleeps with the scheduler running
};

struct CatchUpCase {
  const char* name;
  Gap gap;
  DateTimeParts before;               // the first stretch starts here...
  DateTimeParts beforeUntil;          // ...and ends here
  DateTimeParts after;                // checking begins again here...
  DateTimeParts afterUntil;           // ...and is looked at until here
  std::vector<std::string> launched;  // from `after` on, in order
  std::vector<std::string> caughtUp;  // the log's catch-up lines
  std::vector<TaskSpec> extra = {};
};

void PrintTo(const CatchUpCase& c, std::ostream* out) { *out << c.name; }

const std::vector<CatchUpCase> kCases = {
    {"ANightOffMakesGoodEachMissedTaskOnce",
     Gap::kExit,
     {2024, 5, 1, 22, 0, 50},
     {2024, 5, 1, 22, 3, 10},
     {2024, 5, 2, 8, 0, 50},
     {2024, 5, 2, 8, 1, 30},
     {"backup.bat", "hourly.bat", "often.bat"},
     {"backup\tcaught up: due at 2024/05/02 3:00:00.",
      "hourly\tcaught up: due at 2024/05/02 8:00:00."}},
    {"AStopForTheNightIsMadeGoodAtTheStart",
     Gap::kStop,
     {2024, 5, 1, 22, 0, 50},
     {2024, 5, 1, 22, 3, 10},
     {2024, 5, 2, 8, 0, 50},
     {2024, 5, 2, 8, 1, 30},
     {"backup.bat", "hourly.bat", "often.bat"},
     {"backup\tcaught up: due at 2024/05/02 3:00:00.",
      "hourly\tcaught up: due at 2024/05/02 8:00:00."}},
    // The first tick after the wake checks 08:00 itself: the hourly task runs
    // by the rule, and only what lies before it is caught up.
    {"ASleepOfANightIsMadeGoodAtTheWake",
     Gap::kSleep,
     {2024, 5, 1, 22, 0, 50},
     {2024, 5, 1, 22, 3, 10},
     {2024, 5, 2, 8, 0, 50},
     {2024, 5, 2, 8, 1, 30},
     {"backup.bat", "hourly.bat", "often.bat", "often.bat"},
     {"backup\tcaught up: due at 2024/05/02 3:00:00."}},
    // Checking since 02:59, the program dies while the backup launches at
    // 03:00: the record was written before the launch, which is not repeated.
    {"ACrashAtALaunchNeverRepeatsIt",
     Gap::kCrash,
     {2024, 5, 2, 2, 58, 50},
     {2024, 5, 2, 3, 0, 10},
     {2024, 5, 2, 8, 0, 50},
     {2024, 5, 2, 8, 1, 30},
     {"hourly.bat", "often.bat"},
     {"hourly\tcaught up: due at 2024/05/02 8:00:00."}},
    {"AFirstStartOnAFileCatchesNothingUp",
     Gap::kNone,
     {},
     {},
     {2024, 5, 2, 8, 0, 50},
     {2024, 5, 2, 8, 1, 30},
     {"often.bat"},
     {}},
    // A stall of four minutes: the rules check each minute; nothing twice.
    {"MinutesTheFiveMinuteRuleChecksAreNotMadeGoodAgain",
     Gap::kSleep,
     {2024, 5, 2, 2, 58, 50},
     {2024, 5, 2, 2, 59, 10},
     {2024, 5, 2, 3, 3, 30},
     {2024, 5, 2, 3, 3, 40},
     {"backup.bat", "report.bat", "hourly.bat", "often.bat", "often.bat", "often.bat", "often.bat"},
     {}},
    {"AJumpTheRulesCheckAsOneIsNotMadeGoodAgain",
     Gap::kSleep,
     {2024, 5, 2, 2, 58, 50},
     {2024, 5, 2, 2, 59, 10},
     {2024, 5, 2, 5, 30, 30},
     {2024, 5, 2, 5, 30, 40},
     {"backup.bat", "report.bat", "hourly.bat", "often.bat"},
     {}},
    // 02:30 never shows that night; the clock's rules would run it at 03:00.
    {"ANightTheClockGoesForwardCountsTheMinutesItSkips",
     Gap::kExit,
     {2024, 3, 30, 23, 0, 50},
     {2024, 3, 30, 23, 1, 10},
     {2024, 3, 31, 8, 0, 50},
     {2024, 3, 31, 8, 1, 30},
     {"backup.bat", "hourly.bat", "skipped.bat", "often.bat"},
     {"backup\tcaught up: due at 2024/03/31 3:00:00.",
      "hourly\tcaught up: due at 2024/03/31 8:00:00.",
      "skipped\tcaught up: due at 2024/03/31 2:30:00."},
     {{"skipped", "skipped.bat", "30", "2"}}},
    // Stopped at 02:40 of the first pass: 02:20 ran then and its second
    // pass is no missed run; 02:50 was missed twice and runs once.
    {"ANightTheClockGoesBackRunsNoRepeatedMinute",
     Gap::kExit,
     {2024, 10, 27, 2, 38, 50},
     {2024, 10, 27, 2, 40, 10},
     {2024, 10, 27, 4, 0, 50},
     {2024, 10, 27, 4, 1, 30},
     {"backup.bat", "hourly.bat", "late.bat", "often.bat"},
     {"backup\tcaught up: due at 2024/10/27 3:00:00.",
      "hourly\tcaught up: due at 2024/10/27 4:00:00.",
      "late\tcaught up: due at 2024/10/27 2:50:00."},
     {{"early", "early.bat", "20", "2"}, {"late", "late.bat", "50", "2"}}},
};

class CatchUp : public ::testing::TestWithParam<CatchUpCase> {
 protected:
  void Start(TZarnManage& manager, const DateTimeParts& at) {
    system.SetNow(at);
    manager.SetEnabled(true);
  }
  void RunUntil(const DateTimeParts& at) {
    system.RunFor(ToMilliseconds(EncodeDateTime(at)) - system.WallMs());
  }
  IdlePtr<TZarnManage> NewManager() {
    IdlePtr<TZarnManage> manager = MakeIdlePtr<TZarnManage>(system);
    manager->SetFileName(kSchedule);
    return manager;
  }
  std::vector<std::string> CaughtUpLines() const {
    std::vector<std::string> lines;
    for (const auto& [path, content] : system.files) {
      if (!path.ends_with(".log")) continue;
      for (const std::string& line : testing::LogMessages(content)) {
        if (line.find("\tcaught up: ") != std::string::npos) lines.push_back(line);
      }
    }
    return lines;
  }

  FakeSystem system;
};

TEST_P(CatchUp, LaunchesOnceWhatNoRuleMadeGood) {
  const CatchUpCase& c = GetParam();
  system.PutFile(kSchedule, CatchUpSchedule(c.extra), EncodeDateTime({2024, 1, 1}));
  // The disk as it was at the backup's launch, the crash's moment, and the
  // minute then checked.
  std::map<std::string, std::string> recordsAtLaunch;
  std::optional<std::int64_t> checkAtLaunch;
  IdlePtr<TZarnManage> manager = NewManager();
  system.launchResult = [&](const testing::Launch& launch) {
    if (launch.file == "backup.bat") {
      recordsAtLaunch = system.records;
      checkAtLaunch = manager->LastCheckedMinute();
    }
    return 42;
  };
  if (c.gap != Gap::kNone) {
    Start(*manager, c.before);
    RunUntil(c.beforeUntil);
  }
  switch (c.gap) {
    case Gap::kNone:
      break;
    case Gap::kExit:
      manager.reset();
      manager = NewManager();
      break;
    case Gap::kCrash:
      // Nothing is written at a crash: the records stay as the launch saw them.
      ASSERT_TRUE(checkAtLaunch) << "the backup did not launch before the crash";
      EXPECT_EQ(CheckedMinuteRecord(*checkAtLaunch), recordsAtLaunch[kSchedule])
          << "the record is written before the launch";
      manager.reset();
      system.records = recordsAtLaunch;
      manager = NewManager();
      break;
    case Gap::kStop:
      manager->SetEnabled(false);
      break;
    case Gap::kSleep:
      // The owner keeps the minute before the PC sleeps.
      manager->KeepCheckedMinute();
      system.Sleep(ToMilliseconds(EncodeDateTime(c.after)) - system.WallMs());
      break;
  }
  system.launchResult = nullptr;
  const size_t launchedBefore = system.launches.size();
  if (c.gap == Gap::kSleep) {
    RunUntil(c.afterUntil);
  } else {
    Start(*manager, c.after);
    RunUntil(c.afterUntil);
  }
  std::vector<std::string> launched;
  for (size_t i = launchedBefore; i < system.launches.size(); ++i)
    launched.push_back(system.launches[i].file);
  EXPECT_EQ(c.launched, launched);
  EXPECT_EQ(c.caughtUp, CaughtUpLines());
  // Whatever came before, the next start finds this stretch's last minute.
  manager.reset();
  const DateTimeParts& end = c.afterUntil;
  EXPECT_EQ(CheckedMinuteRecord(WallMinuteOf(end.year, end.month, end.day, end.hour, end.minute)),
            system.records[kSchedule]);
}

INSTANTIATE_TEST_SUITE_P(Nights, CatchUp, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CatchUpRecord, IsWrittenWhenAChecksLaunchesAndAFailedWriteIsLoggedOnceWhileTheTasksRun) {
  FakeSystem system;
  system.PutFile(kSchedule, ScheduleXml({{"backup", "backup.bat", "0", "3"}}),
                 EncodeDateTime({2024, 1, 1}));
  IdlePtr<TZarnManage> manager = MakeIdlePtr<TZarnManage>(system);
  manager->SetFileName(kSchedule);
  system.SetNow({2024, 5, 2, 8, 0, 50});
  manager->SetEnabled(true);
  system.RunFor(6 * kMsPerMinute);
  EXPECT_EQ(1u, system.recordWrites) << "only the first check writes when nothing launches";
  EXPECT_EQ(CheckedMinuteRecord(WallMinuteOf(2024, 5, 2, 8, 1)), system.records[kSchedule]);

  system.PutFile(kSchedule, ScheduleXml({{"often", "often.bat"}}), EncodeDateTime({2024, 1, 2}));
  system.failRecordWrites = true;
  const size_t launched = system.launches.size();
  system.RunFor(3 * kMsPerMinute);
  EXPECT_EQ(launched + 3, system.launches.size());
  const std::string failed =
      "the last minute checked could not be kept for catching up: There is not enough space on the "
      "disk";
  size_t failures = 0;
  for (const auto& [path, content] : system.files) {
    if (!path.ends_with(".log")) continue;
    for (const std::string& line : testing::LogMessages(content))
      failures += line == failed ? 1 : 0;
  }
  EXPECT_EQ(1u, failures);

  system.failRecordWrites = false;
  manager->SetEnabled(false);
  EXPECT_EQ(CheckedMinuteRecord(WallMinuteOf(2024, 5, 2, 8, 9)), system.records[kSchedule])
      << "kept at the stop";
}

}  // namespace
}  // namespace zarn
