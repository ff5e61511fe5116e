// The "enabled" element: a task turned off runs only by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"

namespace zarn {
namespace {

using testing::FakeSystem;
using testing::LogMessages;

constexpr const char* kSchedule = "C:\\sched\\zarntab.xml";
constexpr const char* kLogFile = "C:\\zarn\\log\\2024-05-01.log";

// A task due every minute with the given enabled element, or none.
std::string Schedule(const std::string& name, const char* enabled) {
  std::string xml =
      "<zarntab>\n  <task name='" + name + "'>\n    <command>" + name + ".bat</command>\n";
  if (enabled) xml += std::string("    <enabled>") + enabled + "</enabled>\n";
  return xml +
         "  </task>\n  <task name='other'>\n    <command>other.bat</command>\n  "
         "</task>\n</zarntab>\n";
}

class TaskEnabled : public ::testing::Test {
 protected:
  void Open(const std::string& xml) {
    system.PutFile(kSchedule, xml, EncodeDateTime({2024, 5, 1, 11, 0, 0, 0}));
    manager.SetFileName(kSchedule);
  }

  std::vector<std::string> Log() { return LogMessages(system.files[kLogFile]); }
  bool Logged(const std::string& line) {
    const std::vector<std::string> log = Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  size_t LaunchesOf(const std::string& file) const {
    return static_cast<size_t>(
        std::count_if(system.launches.begin(), system.launches.end(),
                      [&](const testing::Launch& launch) { return launch.file == file; }));
  }

  FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
};

struct EnabledCase {
  const char* text;  // nullptr: no element
  bool on;
  bool misread;
};

void PrintTo(const EnabledCase& c, std::ostream* out) { *out << (c.text ? c.text : "(none)"); }

class EnabledReading : public TaskEnabled, public ::testing::WithParamInterface<EnabledCase> {};

// Only "0" turns a task off; anything but "0", "1" and nothing is misread as
// on, which the reading's line, zarncheck and the task list's note all say.
TEST_P(EnabledReading, OnlyZeroTurnsATaskOffAndOtherWordsAreMisreadAsOn) {
  const EnabledCase& c = GetParam();
  Open(Schedule("job", c.text));

  const TCronTask& task = *manager.Tasks()[0];
  EXPECT_EQ(c.on, task.Enabled());
  EXPECT_TRUE(manager.Tasks()[1]->Enabled());
  const std::vector<std::string> log = Log();
  EXPECT_EQ(c.on ? 0 : 1, std::count(log.begin(), log.end(), "job\tis off."));
  const std::string misread =
      std::string("enabled \"") + (c.text ? c.text : "") + "\" is read as \"1\" (not 1 or 0)";
  EXPECT_EQ(c.misread, Logged("task:job " + misread));
  EXPECT_EQ(c.misread ? std::vector<std::string>{misread} : std::vector<std::string>{},
            MisreadValues(task.Texts()));
  EXPECT_EQ(c.misread, TaskFieldNote(task).find(misread) != std::string::npos)
      << TaskFieldNote(task);
  EXPECT_FALSE(Logged("other\tis off."));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EnabledReading,
    ::testing::Values(EnabledCase{nullptr, true, false}, EnabledCase{"1", true, false},
                      EnabledCase{"0", false, false}, EnabledCase{"<![CDATA[ 0 ]]>", false, false},
                      EnabledCase{"yes", true, true}, EnabledCase{"off", true, true},
                      EnabledCase{"00", true, true}, EnabledCase{"2", true, true},
                      EnabledCase{"false", true, true}));

// The "is off." line comes after the task's own lines, once per reading.
TEST_F(TaskEnabled, EachReadingSaysOnceWhichTasksAreOff) {
  Open(Schedule("job", "0"));
  system.PutFile(kSchedule, Schedule("job", "0"), EncodeDateTime({2024, 5, 1, 11, 30, 0, 0}));
  manager.SetFileName(kSchedule);

  const std::vector<std::string> log = Log();
  std::vector<size_t> loaded, off;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].starts_with("task:job loaded.")) loaded.push_back(i);
    if (log[i] == "job\tis off.") off.push_back(i);
  }
  ASSERT_EQ(2u, loaded.size());
  ASSERT_EQ(2u, off.size());
  EXPECT_EQ(loaded[0] + 1, off[0]);
  EXPECT_EQ(loaded[1] + 1, off[1]);
}

// Over minutes checked one by one and minutes checked as one after a stall,
// at either log level: the task that is on runs, the one that is off never.
TEST_F(TaskEnabled, TheCheckNeverLaunchesAnOffTask) {
  for (const TLogLevel level : {llInfo, llDebug}) {
    system.launches.clear();
    manager.SetLogLevel(level);
    Open(Schedule("job", "0"));
    system.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, 1, 0}));
    manager.SetEnabled(true);
    system.RunFor(3 * kMsPerMinute);
    // A launch that lasts three minutes: the next check takes them as one.
    system.launchResult = [this](const testing::Launch&) {
      system.Sleep(3 * kMsPerMinute);
      return 42;
    };
    system.RunFor(5 * kMsPerMinute);
    system.launchResult = nullptr;
    manager.SetEnabled(false);

    EXPECT_LE(5u, LaunchesOf("other.bat")) << level;
    EXPECT_EQ(0u, LaunchesOf("job.bat")) << level;
    EXPECT_EQ(0, manager.Tasks()[0]->RunCount()) << level;
  }
}

TEST_F(TaskEnabled, ARunByHandStillLaunchesAnOffTask) {
  Open(Schedule("job", "0"));
  TCronTask& task = *manager.Tasks()[0];

  manager.ExecuteByHand(task);

  EXPECT_EQ(1u, LaunchesOf("job.bat"));
  EXPECT_EQ(1, task.RunCount());
  EXPECT_EQ(&task, manager.GetLastTask());
}

// Turned on again by an outside edit, the task runs at the next check.
TEST_F(TaskEnabled, AReloadThatTurnsTheTaskOnLetsTheCheckRunIt) {
  Open(Schedule("job", "0"));
  system.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, 1, 0}));
  manager.SetEnabled(true);
  system.RunFor(2 * kMsPerMinute);
  ASSERT_EQ(0u, LaunchesOf("job.bat"));

  system.PutFile(kSchedule, Schedule("job", "1"), EncodeDateTime({2024, 5, 1, 12, 1, 30, 0}));
  system.RunFor(kMsPerMinute);

  EXPECT_EQ(1u, LaunchesOf("job.bat"));
}

}  // namespace
}  // namespace zarn
