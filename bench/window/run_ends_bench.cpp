// A timed run of following real programs under Wine: one check of the main
// window's manager starts a hundred run_probe.exe programs, which wait for
// one event and end together when it is set. While their ends arrive, a
// thread sends the window WM_NULL every 10 ms and times each answer. It
// prints how many ends were recorded (the log's end lines and the tasks'
// results), how long they took, and the window's worst answer. Run it from
// the folder that holds run_probe.exe, on a display.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runs/run_result.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "platform/Utils.h"
#include "platform/local_clock.h"
#include "platform/win32_handle.h"
#include "tests/platform/moved_clock_fixture.h"
#include "tests/platform/stopwatch.h"
#include "ui/main.h"

namespace {

constexpr int kRuns = 100;
constexpr DWORD kPingEveryMs = 10;
constexpr double kAnswerGoalMs = 100;

using zarn::wintest::Milliseconds;

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  const zarn::UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string ReadFileBytes(const std::string& path) {
  const zarn::UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (file && ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  return bytes;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// A hundred tasks due in this minute only, each a probe that writes its
// process id and waits for the event, then ends with its own number.
std::string WriteSchedule(const std::string& folder, const std::string& event) {
  const std::string probe = zarn::GetAppDir() + "run_probe.exe";
  const std::string minute = std::to_string(zarn::DecodeDateTime(zarn::LocalNow()).minute);
  std::string xml = "<?xml version='1.0' encoding='UTF-8'?>\r\n<zarntab version='1.1' logdir='" +
                    folder + "logs'>\r\n";
  for (int i = 0; i < kRuns; ++i) {
    const std::string pidFile = folder + "probe" + std::to_string(i) + ".pid";
    xml += "<task name='probe" + std::to_string(i) + "'><command>" + probe +
           "</command><parameter>await " + event + " " + std::to_string(i) + " \"" + pidFile +
           "\"</parameter><show>hidden</show><minute>" + minute + "</minute></task>\r\n";
  }
  xml += "</zarntab>\r\n";
  const std::string path = folder + "runs.xml";
  WriteFileBytes(path, xml);
  return path;
}

// Dispatches this thread's messages until done says so or the time is up.
bool PumpUntil(const std::function<bool()>& done, double milliseconds) {
  const double start = Milliseconds();
  while (!done()) {
    if (Milliseconds() - start > milliseconds) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

// Sends WM_NULL to the window every 10 ms until stopped, keeping each
// answer's time; an answer that took a second or more is a timeout.
class Pinger {
 public:
  explicit Pinger(HWND window) : FThread([this, window] { Run(window); }) {}
  ~Pinger() { Stop(); }
  Pinger(const Pinger&) = delete;
  Pinger& operator=(const Pinger&) = delete;

  void Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
  }
  // Each answer's time, from messages sent between from and to (Milliseconds()).
  std::vector<double> Answers(double from, double to) const {
    std::vector<double> answers;
    for (const TAnswer& answer : FAnswers) {
      if (answer.sent >= from && answer.sent <= to) answers.push_back(answer.took);
    }
    return answers;
  }
  int Timeouts() const { return FTimeouts; }

 private:
  void Run(HWND window) {
    while (!FStop) {
      const double sent = Milliseconds();
      DWORD_PTR result = 0;
      if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result)) ++FTimeouts;
      FAnswers.push_back({sent, Milliseconds() - sent});
      Sleep(kPingEveryMs);
    }
  }

  struct TAnswer {
    double sent;
    double took;
  };
  std::atomic<bool> FStop{false};
  std::vector<TAnswer> FAnswers;
  int FTimeouts = 0;
  std::thread FThread;
};

void PrintAnswers(const char* what, Pinger& pinger, double from = 0, double to = 1e300) {
  pinger.Stop();
  std::vector<double> answers = pinger.Answers(from, to);
  if (answers.empty()) return;
  std::sort(answers.begin(), answers.end());
  std::printf("%-44s worst %8.2f ms  median %6.2f ms  (%zu messages, %d timed out at 1 s)\n", what,
              answers.back(), answers[answers.size() / 2], answers.size(), pinger.Timeouts());
}

int Fail(const char* what) {
  std::printf("FAILED: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  // The check asks its minute at once rather than at the next minute's start.
  const zarn::wintest::MovedClock clock(5);
  const std::string folder = zarn::GetTempDir() + "zarn_run_ends_bench\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string eventName = "ZarnRunEndsBench" + std::to_string(GetCurrentProcessId());
  const zarn::UniqueKernelObject event(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
  const std::string schedule = WriteSchedule(folder, eventName);
  // The day's log holds this run's lines alone.
  const std::string logs = folder + "logs\\";
  WIN32_FIND_DATAA entry;
  if (const zarn::UniqueFindHandle find(FindFirstFileA((logs + "*.log").c_str(), &entry)); find) {
    do {
      DeleteFileA((logs + entry.cFileName).c_str());
    } while (FindNextFileA(find.Get(), &entry));
  }

  int status = 0;
  {
    zarn::TMainForm form({schedule});
    form.Create(false);
    ShowWindow(form.Handle(), SW_SHOW);
    UpdateWindow(form.Handle());
    zarn::TZarnManage& manager = form.Manager();
    if (manager.Tasks().size() != kRuns) return Fail("the schedule's tasks were not all read");

    Pinger duringCheck(form.Handle());
    double start = Milliseconds();
    manager.CheckTasks();
    const double checked = Milliseconds() - start;
    PumpUntil([] { return false; }, 50);
    PrintAnswers("window's answer during the check's launches", duringCheck);
    std::printf("%-44s %8.2f ms  (%zu runs followed)\n", "one check starting 100 programs", checked,
                manager.Runs().RunCount());
    if (manager.Runs().RunCount() != kRuns) status = Fail("not every launch is followed");

    // Every probe waiting before the event is set, so that they end together.
    const bool waiting = PumpUntil(
        [&] {
          for (int i = 0; i < kRuns; ++i) {
            if (GetFileAttributesA((folder + "probe" + std::to_string(i) + ".pid").c_str()) ==
                INVALID_FILE_ATTRIBUTES) {
              return false;
            }
          }
          return true;
        },
        60000);
    if (!waiting) return Fail("waited 60 s for the probes to write their ids");

    Pinger duringEnds(form.Handle());
    PumpUntil([] { return false; }, 200);
    start = Milliseconds();
    SetEvent(event.Get());
    const auto endedTasks = [&] {
      return std::count_if(manager.Tasks().begin(), manager.Tasks().end(), [](const auto& task) {
        return task->LastResult().outcome == zarn::TRunOutcome::roExited;
      });
    };
    const bool allEnded = PumpUntil([&] { return endedTasks() == kRuns; }, 120000);
    const double lastEnd = Milliseconds();
    const double ended = lastEnd - start;
    // The notice of the failed runs, a couple of seconds after the first.
    PumpUntil([] { return false; }, 3000);
    PrintAnswers("window's answer while the 100 ends arrive", duringEnds, 0, lastEnd);
    std::printf("%-44s                    (goal: under %.0f ms)\n", "", kAnswerGoalMs);
    PrintAnswers("  then, the failure notice's 3 s", duringEnds, lastEnd);
    if (!allEnded) status = Fail("waited 120 s for the hundred ends");
    std::printf("%-44s %8.2f ms\n", "from the event to the last end recorded", ended);

    int rightResults = 0;
    for (int i = 0; i < kRuns; ++i) {
      const zarn::LastRunResult& result = manager.Tasks()[i]->LastResult();
      if (result.outcome == zarn::TRunOutcome::roExited &&
          result.exitCode == static_cast<std::uint32_t>(i)) {
        ++rightResults;
      }
    }
    const std::string log = ReadFileBytes(manager.LogFileName());
    const std::size_t endLines = Count(log, "\tended: exit code ");
    std::printf("%-44s %zu end lines, %d results with their exit codes  (goal: 100 and 100)\n",
                "recorded", endLines, rightResults);
    if (endLines != kRuns || rightResults != kRuns) status = Fail("not every end was recorded");
    if (manager.Runs().RunCount() != 0) status = Fail("runs are still followed");
  }
  for (int i = 0; i < kRuns; ++i)
    DeleteFileA((folder + "probe" + std::to_string(i) + ".pid").c_str());
  DeleteFileA(schedule.c_str());
  return status;
}
