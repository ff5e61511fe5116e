// The manager following real processes under Wine: the Win32 system, the
// run watcher's job objects and waits, run_probe.exe and a batch file.
// The clock is moved rather than waited for, and every timer of the manager
// ticks within 50 ms of being armed, so a minute or a time limit passes as
// soon as the clock says so.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/run_watch.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "platform/Utils.h"
#include "platform/error_box.h"
#include "platform/local_clock.h"
#include "platform/win32_handle.h"
#include "platform/win32_system.h"
#include "platform/win32_timer.h"
#include "tests/platform/message_pump_fixture.h"
#include "tests/platform/moved_clock_fixture.h"
#include "tests/platform/probe_pid_fixture.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using wintest::PumpMessagesUntil;

constexpr UINT kFastTimerMs = 50;

struct TTaskXml {
  std::string name;
  std::string command;
  std::string parameter;
  // Extra elements: ifrunning, timelimit, minute.
  std::string elements;
};

class ManagerRunsTest : public ::testing::Test {
 protected:
  ManagerRunsTest() { system.SetRecords(TScheduleRecords(folder / "state\\")); }

  ~ManagerRunsTest() override {
    // A test that fails half-way leaves no probe running.
    for (const UniqueKernelObject& process : FOpened) TerminateProcess(process.Get(), 0);
    owned.reset();
    EXPECT_TRUE(errorBoxes.empty()) << errorBoxes.front();
  }

  // Writes the schedule, reads it and starts the scheduler; its first tick
  // checks the clock's minute.
  void Start(const std::vector<TTaskXml>& tasks) {
    std::string xml =
        "<?xml version='1.0' encoding='Shift_JIS'?>\r\n<zarntab version='1.1' logdir='" +
        folder / "logs" + "'>\r\n";
    for (const TTaskXml& task : tasks) {
      xml += "<task name='" + task.name + "'><command>" + task.command + "</command><parameter>" +
             task.parameter + "</parameter><show>hidden</show>" + task.elements + "</task>\r\n";
    }
    xml += "</zarntab>\r\n";
    const std::string schedule = folder / "schedule.xml";
    wintest::WriteBytes(schedule, xml);
    manager.SetFileName(schedule);
    ASSERT_EQ(tasks.size(), manager.Tasks().size());
    manager.SetEnabled(true);
  }

  TCronTask& Task(std::size_t index) { return *manager.Tasks().at(index); }

  // The clock's minute, as a schedule's minute field.
  static std::string MinuteNow() { return std::to_string(DecodeDateTime(LocalNow()).minute); }

  // The log lines of every day's file, their stamps left off.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (const std::string& name : wintest::DirectoryEntries(folder / "logs")) {
      const std::string text = wintest::ReadBytes(folder / ("logs\\" + name));
      std::size_t start = 0;
      while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t tab = line.find('\t');
        lines.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
        start = end + 2;
      }
    }
    return lines;
  }

  std::string LogText() const {
    std::string text;
    for (const std::string& line : LogLines()) text += line + "\n";
    return text;
  }

  std::size_t Logged(const std::string& line) const {
    const std::vector<std::string> lines = LogLines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }

  // The task's line that begins with start, or "" when none was logged.
  std::string LoggedStartingWith(const std::string& taskName, const std::string& start) const {
    for (const std::string& line : LogLines()) {
      if (line.starts_with(taskName + "\t" + start)) return line.substr(taskName.size() + 1);
    }
    return "";
  }

  // The seconds of the task's end line with that exit code; -1 for none.
  int EndedSeconds(const std::string& taskName, std::uint32_t exitCode) const {
    const std::string prefix = "ended: exit code " + std::to_string(exitCode) + " after ";
    const std::string line = LoggedStartingWith(taskName, prefix);
    if (line.empty() || !line.ends_with(" s.")) return -1;
    return std::stoi(line.substr(prefix.size()));
  }

  bool PumpUntilLogged(const std::string& line, DWORD milliseconds = 20000) {
    return PumpMessagesUntil([&] { return Logged(line) > 0; }, milliseconds);
  }

  // The process whose id a probe wrote to pidFile, opened to be waited for
  // and ended; the file is removed, so that the next launch writes it anew.
  // Null when no id came within ten seconds.
  HANDLE OpenWrittenProcess(const std::string& pidFile) {
    const std::optional<DWORD> id = wintest::WrittenProcessId(pidFile, 10000);
    if (!id) return nullptr;
    DeleteFileA(pidFile.c_str());
    FOpened.emplace_back(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, *id));
    return FOpened.back().Get();
  }

  static bool EndsWithin(HANDLE process, DWORD milliseconds) {
    return WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
  }

  const std::string probe = GetAppDir() + "run_probe.exe";
  wintest::TempFolder folder;
  std::vector<std::string> errorBoxes;
  // Before the manager, which reads the clock and arms timers to its end.
  wintest::MovedClock clock{5};

 private:
  THookInstall<TErrorBoxSignature> FErrorBoxes = InstallHook(
      ErrorBoxHook(), [this](const std::string& message) { errorBoxes.push_back(message); });
  THookInstall<TArmTimerSignature> FFastTimers =
      InstallHook(ArmTimerHook(), [](HWND window, UINT_PTR id, UINT milliseconds) {
        return SetTimer(window, id, std::min(milliseconds, kFastTimerMs), nullptr);
      });
  std::vector<UniqueKernelObject> FOpened;

 protected:
  Win32System system;
  IdlePtr<TZarnManage> owned = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *owned;
};

TEST_F(ManagerRunsTest, AProgramsExitCodeIsKeptAndLogged) {
  Start({{"three", probe, "exit 3", ""}});

  ASSERT_TRUE(PumpMessagesUntil([&] { return EndedSeconds("three", 3) >= 0; }, 20000))
      << "waited 20 s for the probe's end; the log holds:\n"
      << LogText();
  const LastRunResult& result = Task(0).LastResult();
  EXPECT_EQ(TRunOutcome::roExited, result.outcome);
  EXPECT_EQ(3u, result.exitCode);
  EXPECT_EQ(result.seconds, EndedSeconds("three", 3)) << "the line says the kept duration";
  EXPECT_LE(result.seconds, 5) << "a probe that ends at once";
  EXPECT_LE(result.start, result.end);
  EXPECT_EQ(1, Task(0).RunCount());
  EXPECT_FALSE(manager.HasRunInProgress(Task(0)));
  EXPECT_EQ(0u, manager.Runs().RunCount());
}

TEST_F(ManagerRunsTest, ATimeLimitEndsABatchFileAndTheProgramItStarted) {
  const std::string pidFile = folder / "child.pid";
  const std::string batch = folder / "tree.bat";
  wintest::WriteBytes(batch, "@\"" + probe + "\" hang \"" + pidFile + "\"\r\n");
  // Due in this minute only, so that the minutes the clock moves on to start
  // nothing more.
  Start({{"tree", batch, "", "<timelimit>1</timelimit><minute>" + MinuteNow() + "</minute>"}});
  const HANDLE child = OpenWrittenProcess(pidFile);
  ASSERT_NE(nullptr, child) << "waited 10 s for the batch file's program to write its id";
  ASSERT_TRUE(manager.HasRunInProgress(Task(0)));

  clock.Forward(30);
  wintest::PumpMessagesFor(500);
  EXPECT_FALSE(EndsWithin(child, 0)) << "ended before its limit";
  EXPECT_EQ(0u, Logged("tree\tstopped: ran longer than 1 min."));

  clock.Forward(31);
  ASSERT_TRUE(PumpUntilLogged("tree\tstopped: ran longer than 1 min."))
      << "waited 20 s for the stop after the limit";
  EXPECT_TRUE(EndsWithin(child, 10000)) << "the batch file's program outlived the stop";
  ASSERT_TRUE(PumpMessagesUntil([&] { return !manager.HasRunInProgress(Task(0)); }, 20000))
      << "waited 20 s for the batch file's own end";
  // The clock moved 61 s on; the rest is the test's own time.
  EXPECT_GE(EndedSeconds("tree", kStopExitCode), 61);
  EXPECT_LE(EndedSeconds("tree", kStopExitCode), 75);
  EXPECT_EQ(TRunOutcome::roStopped, Task(0).LastResult().outcome);
  EXPECT_EQ(1, Task(0).RunCount());
  EXPECT_EQ(1u, Logged("tree\tstopped: ran longer than 1 min.")) << "stopped once";
}

TEST_F(ManagerRunsTest, SkipLaunchesNothingWhileTheRunGoesOn) {
  const std::string pidFile = folder / "skip.pid";
  Start({{"slow", probe, "hang \"" + pidFile + "\"", "<ifrunning>skip</ifrunning>"}});
  const HANDLE first = OpenWrittenProcess(pidFile);
  ASSERT_NE(nullptr, first) << "waited 10 s for the probe to write its id";
  const std::string since = system.DateTimeText(Task(0).LastResult().start);

  clock.Forward(60);
  const std::string skipped = "slow\tskipped: still running since " + since + ".";
  ASSERT_TRUE(PumpUntilLogged(skipped)) << "waited 20 s for the second minute's skip";
  clock.Forward(60);
  ASSERT_TRUE(PumpMessagesUntil([&] { return Logged(skipped) == 2; }, 20000))
      << "waited 20 s for the third minute's skip";

  EXPECT_EQ(1, Task(0).RunCount());
  EXPECT_FALSE(EndsWithin(first, 0)) << "a skip ends nothing";
  EXPECT_EQ(TRunOutcome::roRunning, Task(0).LastResult().outcome);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(pidFile.c_str()))
      << "no second probe started";
}

TEST_F(ManagerRunsTest, StopEndsTheRunInProgressThenLaunches) {
  const std::string pidFile = folder / "stop.pid";
  Start({{"slow", probe, "hang \"" + pidFile + "\"", "<ifrunning>stop</ifrunning>"}});
  const HANDLE first = OpenWrittenProcess(pidFile);
  ASSERT_NE(nullptr, first) << "waited 10 s for the first probe to write its id";

  clock.Forward(60);
  ASSERT_TRUE(PumpUntilLogged("slow\tstopped: a new run is due."))
      << "waited 20 s for the second minute's stop";
  EXPECT_TRUE(EndsWithin(first, 10000)) << "the first run outlived its stop";
  const HANDLE second = OpenWrittenProcess(pidFile);
  ASSERT_NE(nullptr, second) << "waited 10 s for the second probe to write its id";
  EXPECT_FALSE(EndsWithin(second, 0));
  ASSERT_TRUE(
      PumpMessagesUntil([&] { return !LoggedStartingWith("slow", "ended: ").empty(); }, 20000))
      << "waited 20 s for the first run's end";

  const std::vector<std::string> lines = LogLines();
  const auto stop = std::find(lines.begin(), lines.end(), "slow\tstopped: a new run is due.");
  const auto ended = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("slow\tended: ");
  });
  EXPECT_LT(stop, ended) << "the stop is logged before the stopped run's end";
  EXPECT_GE(EndedSeconds("slow", kStopExitCode), 60);
  EXPECT_LE(EndedSeconds("slow", kStopExitCode), 75);
  EXPECT_EQ(2, Task(0).RunCount());
  EXPECT_TRUE(manager.HasRunInProgress(Task(0))) << "the second run is followed";
  EXPECT_EQ(1u, manager.Runs().RunCount());
  EXPECT_EQ(TRunOutcome::roRunning, Task(0).LastResult().outcome);
}

TEST_F(ManagerRunsTest, AProgramGoesOnWhenTheManagerIsFreed) {
  const std::string pidFile = folder / "left.pid";
  Start({{"left", probe, "hang \"" + pidFile + "\"", ""}, {"done", probe, "exit 0", ""}});
  const HANDLE left = OpenWrittenProcess(pidFile);
  ASSERT_NE(nullptr, left) << "waited 10 s for the probe to write its id";
  ASSERT_TRUE(PumpMessagesUntil([&] { return EndedSeconds("done", 0) >= 0; }, 20000))
      << "waited 20 s for the quick probe's end";

  owned.reset();
  EXPECT_EQ(1u, Logged("left\tstill running at exit."));
  EXPECT_EQ(0u, Logged("done\tstill running at exit.")) << "only a run in progress is named";
  EXPECT_FALSE(EndsWithin(left, 1000)) << "freeing the manager ended the program";
  wintest::PumpMessagesFor(200);
  EXPECT_EQ("", LoggedStartingWith("left", "ended: "));
}

}  // namespace
}  // namespace zarn
