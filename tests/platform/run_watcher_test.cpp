/*
 * Starts real child processes through a Win32RunWatcher and checks what it tells about their ends,
 * and what stopping, forgetting or destroying does to them. The fixture's handler appends each
 * told end to a list. Ends reach it while the test pumps messages, so a test starts its probes,
 * lets them go, then pumps until the list is long enough. Await probes all hang on one named
 * event, which has to exist before they start. Waiting on a process handle pumps nothing, which
 * lets a test see a process gone before its end is told. Hooks take the place of the shell, the
 * job call or the error box where a test needs their answers fixed.
 */
#include "platform/run_watcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/scope_exit.h"
#include "platform/Utils.h"
#include "platform/ansi_text.h"
#include "platform/error_box.h"
#include "platform/win32_handle.h"
#include "tests/platform/message_pump_fixture.h"
#include "tests/platform/probe_pid_fixture.h"
#include "tests/platform/stopwatch.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn {
namespace {

using wintest::PumpMessagesFor;
using wintest::PumpMessagesUntil;

// A file of a folder the ANSI calls cannot name.
std::string ReadWide(const std::wstring& path) {
  // Sharing is for reading only, so a file that is still open for writing elsewhere cannot be
  // opened here and counts as missing.
  const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                          nullptr));
  // A text the probe is not asked to write, so a missing file shows in the failure message instead
  // of looking like an empty one.
  if (!file) return "(no file)";
  // One read of at most 4096 bytes; more would be cut off. When the read fails, read stays 0 and
  // the result is empty.
  std::string bytes(4096, '\0');
  DWORD read = 0;
  ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  bytes.resize(read);
  return bytes;
}

// One call of the watcher's handler, with the thread it ran on, so a test can compare that with
// the thread that created the watcher.
struct TToldEnd {
  TRunId run;
  std::uint32_t exitCode;
  DWORD thread;
};

// A named manual-reset event that await probes end on.
class ProbeEvent {
 public:
  // Manual reset and unset at first: one Set frees all waiting probes, and one that arrives later
  // passes straight through. A probe opens the event by name and ends with 102 if it does not
  // exist.
  explicit ProbeEvent(const std::string& name)
      : FName(name), FEvent(CreateEventA(nullptr, TRUE, FALSE, name.c_str())) {}
  const std::string& Name() const { return FName; }
  void Set() const { SetEvent(FEvent.Get()); }
  explicit operator bool() const { return static_cast<bool>(FEvent); }

 private:
  std::string FName;
  UniqueKernelObject FEvent;
};

class RunWatcherTest : public ::testing::Test {
 protected:
  RunWatcherTest()
      : watcher(std::make_unique<Win32RunWatcher>([this](TRunId run, std::uint32_t exitCode) {
          ends.push_back({run, exitCode, GetCurrentThreadId()});
        })),
        event("ZarnRunProbe" + std::to_string(GetCurrentProcessId()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  ~RunWatcherTest() override {
    // A test that fails half-way leaves no probe running.
    event.Set();
    // Setting the event frees await probes only; a hang probe would sleep on for two minutes. For
    // a process already gone the call merely fails.
    for (const UniqueKernelObject& process : FOpened) TerminateProcess(process.Get(), 0);
  }

  TStartedRun StartProbe(const std::string& parameters) {
    return watcher->Start(probe, parameters, folder.Path(), SW_HIDE);
  }
  TStartedRun StartAwait(std::uint32_t exitCode, const std::string& pidFile = "-") {
    // For exit code 7 and no file the probe gets: await NAME 7 "-". With the program's own name
    // these are the five arguments it asks for. The quotes keep a path with spaces in one piece.
    return StartProbe("await " + event.Name() + " " + std::to_string(exitCode) + " \"" + pidFile + "\"");
  }

  // An await probe, and its process opened once it has started.
  TStartedRun StartAwaitOpened(std::uint32_t exitCode, HANDLE& process) {
    // The counter gives each probe a file of its own, probe1.pid and then probe2.pid, so a second
    // wait cannot pick up the first probe's id.
    const std::string pidFile = folder / ("probe" + std::to_string(++FProbes) + ".pid");
    const TStartedRun started = StartAwait(exitCode, pidFile);
    // The probe writes its id after it has opened the event, so a process found here no longer
    // depends on the event's name.
    process = OpenWrittenProcess(pidFile);
    return started;
  }

  // A batch file whose program hangs until it is ended, and that program.
  TStartedRun StartTree(HANDLE& child) {
    const std::string pidFile = folder / "child.pid";
    const std::string batch = folder / "tree.bat";
    // The command interpreter waits for a program it runs from a batch file, so there are two
    // processes: the interpreter that the watcher follows, and the probe as its child.
    wintest::WriteBytes(batch, "@\"" + probe + "\" hang \"" + pidFile + "\"\r\n");
    const TStartedRun started = watcher->Start(batch, "", folder.Path(), SW_HIDE);
    // Without a followed run, child keeps the caller's null and the ten-second wait is skipped.
    if (started.run != kNotFollowed) child = OpenWrittenProcess(pidFile);
    return started;
  }

  // The process whose id the probe wrote to pidFile, opened to be waited for
  // and ended; null when none came within ten seconds.
  HANDLE OpenWrittenProcess(const std::string& pidFile) {
    const std::optional<DWORD> id = wintest::WrittenProcessId(pidFile, 10000);
    if (!id) return nullptr;
    // The vector owns the handle and the caller borrows it until the fixture goes. Growth moves
    // the owners but not the handle values, so those handed out earlier stay good.
    FOpened.emplace_back(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, *id));
    return FOpened.back().Get();
  }

  // At least count, not exactly: an end told too often still stops the pumping, and the test's own
  // check of the size then reports it.
  bool PumpUntilEnds(std::size_t count, DWORD milliseconds = 20000) {
    return PumpMessagesUntil([&] { return ends.size() >= count; }, milliseconds);
  }

  // Blocks without pumping messages, so the process can end here while the watcher's handler has
  // not yet been called.
  static bool EndsWithin(HANDLE process, DWORD milliseconds) {
    return WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
  }

  const std::string probe = GetAppDir() + "run_probe.exe";
  wintest::TempFolder folder;
  // Declared before the watcher and so destroyed after it: the handler pushes into this list for
  // as long as the watcher lives.
  std::vector<TToldEnd> ends;
  std::unique_ptr<Win32RunWatcher> watcher;
  ProbeEvent event;

 private:
  std::vector<UniqueKernelObject> FOpened;
  int FProbes = 0;
};

TEST_F(RunWatcherTest, TellsEachRunsExitCodeOnTheCreatingThread) {
  // Unsigned, a crash's status included.
  const std::vector<std::uint32_t> codes = {0, 3, 0xC0000005u};
  std::vector<TRunId> runs;
  for (const std::uint32_t code : codes) {
    // 0xC0000005 is passed as 3221225477, which the probe reads as unsigned; its cast to int on
    // return keeps the same 32 bits.
    const TStartedRun started = StartProbe("exit " + std::to_string(code));
    // As with ShellExecute, a result above 32 means launched and anything lower is an error code.
    EXPECT_GT(started.resultCode, 32);
    ASSERT_NE(kNotFollowed, started.run);
    runs.push_back(started.run);
  }
  EXPECT_EQ(codes.size(), std::set<TRunId>(runs.begin(), runs.end()).size()) << "a run's number is its own";

  ASSERT_TRUE(PumpUntilEnds(codes.size())) << "waited 20 s for three probes to end";
  // Pumps on after the third end, so that an end told twice would arrive now and spoil the count.
  PumpMessagesFor(200);
  ASSERT_EQ(codes.size(), ends.size()) << "each end is told once";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The probes run side by side and may end in any order, so each end is looked up by its run
    // and not by its position.
    const auto told = std::find_if(ends.begin(), ends.end(), [&](const TToldEnd& end) { return end.run == runs[i]; });
    ASSERT_NE(ends.end(), told) << "exit code " << codes[i];
    EXPECT_EQ(codes[i], told->exitCode);
    EXPECT_EQ(GetCurrentThreadId(), told->thread);
  }
  EXPECT_EQ(0u, watcher->Followed()) << "a run told ended is forgotten";
}

TEST_F(RunWatcherTest, StopEndsABatchFileAndTheProgramItStarted) {
  ASSERT_TRUE(event);
  HANDLE child = nullptr;
  const TStartedRun started = StartTree(child);
  ASSERT_NE(kNotFollowed, started.run);
  ASSERT_NE(nullptr, child) << "waited 10 s for the batch file's program to write its id";

  // soTree is the outcome when the run's process sits in a job, which takes the child along. The
  // next test has the other case.
  EXPECT_EQ(TStopOutcome::soTree, watcher->Stop(started.run));
  EXPECT_TRUE(ends.empty()) << "an end is never told inside Stop";

  ASSERT_TRUE(PumpUntilEnds(1)) << "waited 20 s for the stopped batch file's end";
  EXPECT_EQ(started.run, ends[0].run);
  EXPECT_EQ(kStopExitCode, ends[0].exitCode);
  EXPECT_TRUE(EndsWithin(child, 10000)) << "the batch file's program outlived the stop";
}

TEST_F(RunWatcherTest, StopEndsTheProcessAloneWhereTheSystemRefusesTheJob) {
  // Kept in a variable, so the refusal covers both the start and the stop and lasts until the test
  // ends.
  const auto refuse = InstallHook(AssignToJobHook(), [](HANDLE, HANDLE) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  });
  HANDLE child = nullptr;
  const TStartedRun started = StartTree(child);
  ASSERT_NE(kNotFollowed, started.run);
  ASSERT_NE(nullptr, child) << "waited 10 s for the batch file's program to write its id";

  EXPECT_EQ(TStopOutcome::soProcessOnly, watcher->Stop(started.run));

  ASSERT_TRUE(PumpUntilEnds(1)) << "waited 20 s for the stopped batch file's end";
  EXPECT_EQ(kStopExitCode, ends[0].exitCode);
  // Half a second of running on is taken as survival; the fixture's destructor then ends this
  // process.
  EXPECT_FALSE(EndsWithin(child, 500)) << "without the job the program the batch file started runs on";
}

TEST_F(RunWatcherTest, StopEndsNothingOfARunThatEndedOrThatItDoesNotFollow) {
  // Nothing has been started yet, so neither value can name a run.
  EXPECT_EQ(TStopOutcome::soNothing, watcher->Stop(kNotFollowed));
  EXPECT_EQ(TStopOutcome::soNothing, watcher->Stop(TRunId{12345}));

  HANDLE process = nullptr;
  const TStartedRun started = StartAwaitOpened(7, process);
  ASSERT_NE(nullptr, process) << "waited 10 s for the probe to write its id";
  event.Set();
  ASSERT_TRUE(EndsWithin(process, 10000)) << "waited 10 s for the probe to end";
  // Ended, its end not yet told.
  EXPECT_EQ(TStopOutcome::soNothing, watcher->Stop(started.run));
  ASSERT_TRUE(PumpUntilEnds(1)) << "waited 20 s for the end to be told";
  EXPECT_EQ(7u, ends[0].exitCode) << "a stop that ended nothing changes no exit code";
  EXPECT_EQ(TStopOutcome::soNothing, watcher->Stop(started.run));
}

TEST_F(RunWatcherTest, ALaunchWithoutAProcessOfItsOwnIsNotFollowed) {
  const TStartedRun missing = watcher->Start(folder / "missing.exe", "", folder.Path(), SW_HIDE);
  EXPECT_EQ(2, missing.resultCode);
  EXPECT_EQ(kNotFollowed, missing.run);

  // A launch the hook takes, as the shell hands a document to a program
  // already open: a launch, and no process.
  std::vector<std::string> seen;
  {
    const auto shell = InstallHook(ShellRunHook(), [&](const std::string& file, const std::string& parameters,
                                                       const std::string& directory, int show) {
      seen.push_back(file + "|" + parameters + "|" + directory + "|" + std::to_string(show));
      // Above 32, so it counts as a launch, but the hook supplies no process to follow.
      return 42;
    });
    const TStartedRun handed = watcher->Start("notes.txt", "a b", "C:\\work", SW_SHOW);
    EXPECT_EQ(42, handed.resultCode);
    EXPECT_EQ(kNotFollowed, handed.run);
  }
  // The last field is SW_SHOW, which is 5.
  EXPECT_EQ(std::vector<std::string>{"notes.txt|a b|C:\\work|5"}, seen);
  PumpMessagesFor(200);
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(0u, watcher->Followed());
}

// A forgotten run and the runs of a watcher destroyed run on, untold.
TEST_F(RunWatcherTest, ARunLetGoRunsOnAndItsEndIsNeverTold) {
  ASSERT_TRUE(event);
  HANDLE forgotten = nullptr;
  const TStartedRun started = StartAwaitOpened(0, forgotten);
  ASSERT_NE(nullptr, forgotten) << "waited 10 s for the first probe to write its id";
  HANDLE orphan = nullptr;
  StartAwaitOpened(0, orphan);
  ASSERT_NE(nullptr, orphan) << "waited 10 s for the second probe to write its id";

  watcher->Forget(started.run);
  // Two were started and one forgotten, so the second is still followed when the watcher is
  // destroyed below.
  EXPECT_EQ(1u, watcher->Followed());
  EXPECT_EQ(TStopOutcome::soNothing, watcher->Stop(started.run));
  // Destroying the watcher must not end the run it still follows, as closing a job set to kill its
  // processes would.
  watcher.reset();
  EXPECT_FALSE(EndsWithin(forgotten, 300)) << "forgetting ends nothing";
  EXPECT_FALSE(EndsWithin(orphan, 0)) << "the program goes on after its watcher";
  event.Set();
  ASSERT_TRUE(EndsWithin(forgotten, 10000)) << "waited 10 s for the first probe to end";
  ASSERT_TRUE(EndsWithin(orphan, 10000)) << "waited 10 s for the second probe to end";
  PumpMessagesFor(300);
  EXPECT_TRUE(ends.empty());
}

TEST_F(RunWatcherTest, AnEndIsNeverToldInsideAStart) {
  ASSERT_TRUE(event);
  HANDLE process = nullptr;
  const TStartedRun first = StartAwaitOpened(4, process);
  ASSERT_NE(nullptr, process) << "waited 10 s for the probe to write its id";
  event.Set();
  ASSERT_TRUE(EndsWithin(process, 10000)) << "waited 10 s for the probe to end";

  // The shell may run a message loop while it launches.
  const auto shell = InstallHook(ShellRunHook(), [](const std::string&, const std::string&, const std::string&, int) {
    // Pumps inside Start while the first run's end is already due, which is when a watcher that
    // did not hold it back would tell it.
    PumpMessagesFor(500);
    return 42;
  });
  watcher->Start("notes.txt", "", "", SW_SHOW);
  EXPECT_TRUE(ends.empty());
  ASSERT_TRUE(PumpUntilEnds(1)) << "waited 20 s for the held end";
  EXPECT_EQ(first.run, ends[0].run);
  EXPECT_EQ(4u, ends[0].exitCode);
}

TEST_F(RunWatcherTest, AnEndsHandlerMayFreeTheWatcher) {
  ASSERT_TRUE(event);
  int told = 0;
  watcher = std::make_unique<Win32RunWatcher>([&](TRunId, std::uint32_t) {
    ++told;
    // Destroys the watcher while its own handler is running, so the watcher may touch none of its
    // members once the call returns.
    watcher.reset();
  });
  StartAwait(0);
  StartAwait(0);
  // One Set frees both probes, so a second end is due after the watcher has gone.
  event.Set();
  ASSERT_TRUE(PumpMessagesUntil([&] { return told > 0; }, 20000)) << "waited 20 s for the first end";
  PumpMessagesFor(500);
  EXPECT_EQ(1, told) << "nothing is told once the watcher is gone";
}

TEST_F(RunWatcherTest, AFailingHandlerIsShownAndTheNextEndIsStillTold) {
  ASSERT_TRUE(event);
  std::vector<std::string> shown;
  // Collects the text instead of opening a box, which would hold up the test until somebody closed
  // it.
  const auto capture = InstallHook(ErrorBoxHook(), [&](const std::string& text) { shown.push_back(text); });
  std::vector<std::uint32_t> codes;
  watcher = std::make_unique<Win32RunWatcher>([&](TRunId, std::uint32_t exitCode) {
    // Recorded before the throw, so the failing call counts among the two awaited below.
    codes.push_back(exitCode);
    if (codes.size() == 1) throw std::runtime_error("the log cannot be written");
  });
  StartAwait(5);
  StartAwait(5);
  event.Set();
  ASSERT_TRUE(PumpMessagesUntil([&] { return codes.size() >= 2; }, 20000)) << "waited 20 s for both ends";
  EXPECT_EQ((std::vector<std::uint32_t>{5, 5}), codes);
  ASSERT_EQ(1u, shown.size());
  EXPECT_NE(std::string::npos, shown[0].find("the log cannot be written"));
}

TEST_F(RunWatcherTest, AHundredRunsEndingTogetherAreAllTold) {
  ASSERT_TRUE(event);
  // More than the 64 handles a single WaitForMultipleObjects call can take, so one such wait could
  // not cover all the runs.
  constexpr std::size_t kRuns = 100;
  std::vector<TRunId> runs;
  const double startBegun = wintest::Milliseconds();
  for (std::size_t i = 0; i < kRuns; ++i) {
    const TStartedRun started = StartAwait(static_cast<std::uint32_t>(i));
    ASSERT_NE(kNotFollowed, started.run) << "run " << i;
    runs.push_back(started.run);
  }
  const double started = wintest::Milliseconds();
  // Some probes may not have reached their wait yet. The event stays set, so they pass too.
  event.Set();
  ASSERT_TRUE(PumpUntilEnds(kRuns, 120000)) << "waited 120 s for a hundred ends; " << ends.size() << " told";
  const double told = wintest::Milliseconds();
  // The times go into the test report only; no limit is checked.
  RecordProperty("start_ms", static_cast<int>(started - startBegun));
  RecordProperty("ends_told_ms", static_cast<int>(told - started));

  for (std::size_t i = 0; i < kRuns; ++i) {
    const auto end = std::find_if(ends.begin(), ends.end(), [&](const TToldEnd& e) { return e.run == runs[i]; });
    ASSERT_NE(ends.end(), end) << "run " << i;
    EXPECT_EQ(i, end->exitCode);
  }
  PumpMessagesFor(200);
  EXPECT_EQ(kRuns, ends.size()) << "each end told once";
}

// A task's texts go to the shell in full: a batch file in a folder and a
// parameter the ANSI code page cannot hold, launched through the watcher.
TEST_F(RunWatcherTest, LaunchesTheTextsInFull) {
  const std::wstring folderWide = WideOfTaskText(folder.Path()) + L"M\u00FAsica";
  ASSERT_TRUE(CreateDirectoryW(folderWide.c_str(), nullptr));
  const std::wstring said = folderWide + L"\\said.txt";
  const std::wstring batch = folderWide + L"\\run.bat";
  // Files first, because RemoveDirectoryW takes only an empty folder. As a local this runs before
  // the fixture's own folder is destroyed.
  const ScopeExit removeFolder([&] {
    DeleteFileW(said.c_str());
    DeleteFileW(batch.c_str());
    RemoveDirectoryW(folderWide.c_str());
  });
  // The batch file itself is ASCII; its folder is what is not.
  const std::string line = "@\"" + probe + "\" said \"%~dp0said.txt\" %*\r\n";
  {
    // Opened without sharing, so the handle has to close at the end of this block before the
    // command interpreter can read the file.
    const UniqueFileHandle file(CreateFileW(batch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr));
  }

  const std::string command = folder.Path() + "M\u00FAsica\\run.bat";
  const TStartedRun started = watcher->Start(command, "donn\u00E9es \U0001F389", folder.Path(), SW_HIDE);
  ASSERT_GT(started.resultCode, 32);
  ASSERT_TRUE(PumpUntilEnds(1)) << "waited 20 s for the batch file to end";
  // A batch file ends with its last command's exit code, so this is the probe's own; it would be
  // 101 if the file could not be written.
  EXPECT_EQ(0u, ends.at(0).exitCode) << "the probe wrote what it was given";
  // The space splits the parameter in two, so the probe writes two lines, each in UTF-8.
  EXPECT_EQ("donn\u00E9es\n\U0001F389\n", ReadWide(said)) << "what the program received";
}

}  // namespace
}  // namespace zarn
