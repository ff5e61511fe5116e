// Timed runs of the main window's speed goals, printed side by side in one
// run: the start of zarn.exe with a 10,000-task schedule until its first fill
// against an empty window program, zarn.exe's private memory with those tasks
// loaded, and one refresh of the window after a check of 10,000 tasks. Run it
// under Wine on a display, from the folder that holds zarn.exe.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/Utils.h"
#include "platform/ansi_text.h"
#include "platform/win32_handle.h"
#include "tests/platform/process_window.h"
#include "tests/platform/stopwatch.h"
#include "ui/main.h"

namespace {

constexpr int kTasks = 10000;

using zarn::wintest::Milliseconds;

struct TStats {
  double min;
  double median;
  double max;
};

TStats Stats(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

void Print(const char* what, const TStats& stats, const char* unit, int runs) {
  std::printf("%-46s min %9.2f %s  median %9.2f %s  max %9.2f %s  (%d runs)\n", what, stats.min, unit,
              stats.median, unit, stats.max, unit, runs);
}

// Tasks that are never due (31 February), so a check asks them all and runs none.
std::string WriteSchedule() {
  std::string xml = "<?xml version='1.0' encoding='UTF-8'?>\r\n<zarntab version='1.1'>\r\n";
  for (int i = 0; i < kTasks; ++i) {
    xml += "<task name='task" + std::to_string(i) +
           "'><command>C:\\tools\\job.exe</command><parameter>/n " + std::to_string(i) +
           "</parameter><minute>" + std::to_string(i % 60) + "</minute><hour>" + std::to_string(i % 24) +
           "</hour><dayofmonth>31</dayofmonth><month>2</month></task>\r\n";
  }
  xml += "</zarntab>\r\n";
  const std::string path = zarn::GetTempDir() + "zarn_bench_10000.xml";
  const zarn::UniqueFileHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  WriteFile(file.Get(), xml.data(), static_cast<DWORD>(xml.size()), &written, nullptr);
  return path;
}

// Starts program and polls until ready says it is there; returns the
// milliseconds from the start, leaving the process running in process.
double TimeStart(const std::wstring& commandLine, const std::function<HWND(DWORD)>& ready,
                 PROCESS_INFORMATION& process, HWND& window) {
  std::wstring line = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  const double start = Milliseconds();
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("cannot start %s\n", zarn::WideToAnsi(commandLine).c_str());
    std::exit(1);
  }
  while (!(window = ready(process.dwProcessId))) {
    if (Milliseconds() - start > 60000) {
      std::printf("no window after a minute: %s\n", zarn::WideToAnsi(commandLine).c_str());
      std::exit(1);
    }
    Sleep(2);
  }
  return Milliseconds() - start;
}

// Waits until the window is gone too: the system may give the next program
// the same process id while the dead one's window is still listed.
void Stop(PROCESS_INFORMATION& process, HWND window) {
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  for (int wait = 0; wait < 1000 && IsWindow(window); ++wait) Sleep(10);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

double PrivateMegabytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  // The commit charge: what Windows calls private bytes (Wine fills only this field).
  return static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
}

// The empty program is up when its window shows; zarn.exe when the status
// bar names the check that follows the schedule's first fill.
std::wstring gRunMark;

HWND EmptyWindowShown(DWORD process) {
  const HWND window = zarn::wintest::FindProcessWindow(process, L"ZarnEmptyWindow", gRunMark);
  return window && IsWindowVisible(window) ? window : nullptr;
}

HWND ZarnFilled(DWORD process) {
  const HWND form = zarn::wintest::FindProcessWindow(process, L"ZarnForm", gRunMark);
  if (!form) return nullptr;
  const HWND statusBar = FindWindowExW(form, nullptr, STATUSCLASSNAMEW, nullptr);
  wchar_t text[128] = {};
  const bool filled = statusBar &&
                      SendMessageTimeoutW(statusBar, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text),
                                          SMTO_ABORTIFHUNG, 1000, nullptr) &&
                      text[0] != L'\0';
  return filled ? form : nullptr;
}

void Starts(const std::string& schedule, int runs) {
  const std::wstring dir = zarn::AnsiToWide(zarn::GetAppDir());
  std::vector<double> empty;
  std::vector<double> zarn;
  std::vector<double> memory;
  for (int run = 0; run < runs; ++run) {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
    // Each run's window is told by its caption: a dead program's window may
    // still be listed under a process id the system gives again.
    gRunMark = L"run" + std::to_wstring(run) + L".";
    empty.push_back(TimeStart(L"\"" + dir + L"empty_window.exe\" " + gRunMark, &EmptyWindowShown, process, window));
    Stop(process, window);
    const std::string copy = schedule + ".run" + std::to_string(run) + ".xml";
    CopyFileA(schedule.c_str(), copy.c_str(), FALSE);
    gRunMark = zarn::AnsiToWide(copy);
    zarn.push_back(TimeStart(L"\"" + dir + L"zarn.exe\" \"" + gRunMark + L"\"", &ZarnFilled, process, window));
    memory.push_back(PrivateMegabytes(process.hProcess));
    Stop(process, window);
    DeleteFileA(copy.c_str());
  }
  const TStats emptyStats = Stats(empty);
  const TStats zarnStats = Stats(zarn);
  Print("start: empty window program, until shown", emptyStats, "ms", runs);
  Print("start: zarn.exe, 10,000 tasks, until first fill", zarnStats, "ms", runs);
  std::printf("%-46s median %9.2f ms  (goal: at most 300 ms)\n", "start: zarn.exe more than the empty program",
              zarnStats.median - emptyStats.median);
  if (Stats(memory).max > 0) {
    Print("memory: zarn.exe private bytes, 10,000 tasks", Stats(memory), "MB", runs);
    std::printf("%-46s (goal: under 32 MB)\n", "");
  }
}

void Refresh(const std::string& schedule, int runs) {
  // The same window in this process, where the system tells its memory: what
  // the window and its tasks add, and the whole.
  const double before = PrivateMegabytes(GetCurrentProcess());
  zarn::TMainForm form({schedule});
  form.Create(false);
  ShowWindow(form.Handle(), SW_SHOW);
  UpdateWindow(form.Handle());
  const double loaded = PrivateMegabytes(GetCurrentProcess());
  std::printf("%-46s %9.2f MB, of which the window and its tasks %.2f MB  (goal: under 32 MB)\n",
              "memory: private bytes, 10,000 tasks loaded", loaded, loaded - before);
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    form.Manager().CheckTasks();
    const double start = Milliseconds();
    SendMessageW(form.Handle(), zarn::WM_TASKS_UPDATED, 0, 0);
    UpdateWindow(form.Handle());
    times.push_back(Milliseconds() - start);
  }
  Print("refresh after a check of 10,000 tasks", Stats(times), "ms", runs);
  std::printf("%-46s (goal: under 30 ms)\n", "");

  // Where a start's time goes: the reading with its log lines, and the rows.
  std::vector<double> reads;
  std::vector<double> rows;
  for (int run = 0; run < 5; ++run) {
    double start = Milliseconds();
    form.OpenScheduleFile(schedule);
    reads.push_back(Milliseconds() - start);
    start = Milliseconds();
    form.View->RebuildRows();
    rows.push_back(Milliseconds() - start);
  }
  Print("open: read, log, rows and fill of 10,000 tasks", Stats(reads), "ms", 5);
  Print("open: of which rows and fill alone", Stats(rows), "ms", 5);

  // A reading writes one log line per task, each an open, append and close.
  std::vector<double> logs;
  for (int run = 0; run < 3; ++run) {
    const double start = Milliseconds();
    for (int line = 0; line < kTasks; ++line) form.Manager().Logger("bench line");
    logs.push_back(Milliseconds() - start);
  }
  Print("open: 10,000 log lines alone", Stats(logs), "ms", 3);
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  const std::string schedule = WriteSchedule();
  Starts(schedule, 5);
  Refresh(schedule, 20);
  DeleteFileA(schedule.c_str());
  return 0;
}
