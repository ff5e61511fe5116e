// The real zarn.exe, started with a schedule and --auto-start, runs a task on
// the minute and is closed through its menu.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include <thread>

#include "platform/Utils.h"
#include "platform/ansi_text.h"
#include "platform/win32_handle.h"
#include "tests/main/main_form_fixture.h"
#include "tests/platform/process_window.h"

namespace zarn::maintest {

namespace {

using namespace std::chrono_literals;

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
  return text;
}

template <class Condition>
bool WaitFor(Condition condition, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// A zarn.exe of the test's own, ended with the test whatever happens.
class TZarnProcess {
 public:
  explicit TZarnProcess(const std::vector<std::string>& parameters) {
    std::wstring commandLine = L"\"" + AnsiToWide(GetAppDir() + "zarn.exe") + L"\"";
    for (const std::string& parameter : parameters) commandLine += L" \"" + AnsiToWide(parameter) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
      return;
    }
    CloseHandle(process.hThread);
    FProcess.Reset(process.hProcess);
    FId = process.dwProcessId;
  }
  ~TZarnProcess() {
    if (FProcess) TerminateProcess(FProcess.Get(), 1);
  }
  TZarnProcess(const TZarnProcess&) = delete;
  TZarnProcess& operator=(const TZarnProcess&) = delete;

  bool Started() const { return static_cast<bool>(FProcess); }
  HANDLE Handle() const { return FProcess.Get(); }
  DWORD Id() const { return FId; }
  // Its main window, once it has one (null after the limit).
  HWND WaitForWindow() const {
    HWND form = nullptr;
    WaitFor([this, &form] {
      form = wintest::FindProcessWindow(FId, L"ZarnForm");
      return form != nullptr;
    }, 30s);
    return form;
  }
  // Ends it as a crash would.
  void Kill() {
    TerminateProcess(FProcess.Get(), 1);
    WaitForSingleObject(FProcess.Get(), 20000);
  }

 private:
  UniqueKernelObject FProcess;
  DWORD FId = 0;
};

bool IsRunning(HWND form) { return TextOf(form).find(L" [ 実行中 ") != std::wstring::npos; }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A schedule in folder of one task that runs every minute and marks each run
// in `marks`; `more` goes into the task after its parameter.
std::string MarkingSchedule(const wintest::TempFolder& folder, const std::string& marks, const std::string& more) {
  const std::string schedule = folder / "zarntab.xml";
  wintest::WriteBytes(schedule, "<?xml version='1.0' encoding='UTF-8'?>\r\n<zarntab version='1.1'>\r\n"
                                "<task name='mark'><command>" + GetAppDir() + "zarnmark.exe</command><parameter>" +
                                    marks + " mark</parameter>" + more + "</task>\r\n</zarntab>\r\n");
  return schedule;
}

// Started in the second half of a minute, a scheduler's first check comes at
// its end.
void WaitForTheSecondHalfOfAMinute() {
  SYSTEMTIME now{};
  for (GetLocalTime(&now); now.wSecond < 45 || now.wSecond > 55; GetLocalTime(&now)) std::this_thread::sleep_for(200ms);
}

// Two Zarns on the same minute: one shown, one started as Windows starts it
// at logon (hidden, its task launched hidden). Both run their tasks; the
// shown one is closed through its menu and saves its settings.
TEST(ZarnEndToEnd, AutoStartedShownAndHiddenBothRunTheirTasksAndTheShownOneSavesOnExit) {
  wintest::TempFolder folder;
  wintest::TempFolder hiddenFolder;
  const std::string marks = folder / "marks.txt";
  const std::string schedule = MarkingSchedule(folder, marks, "<minute>*</minute>");
  const std::string hiddenMarks = hiddenFolder / "marks.txt";
  const std::string hiddenSchedule = MarkingSchedule(hiddenFolder, hiddenMarks, "<show>hidden</show>");
  const std::string settings = GetAppDir() + "zarn.ini";
  DeleteFileA(settings.c_str());

  WaitForTheSecondHalfOfAMinute();
  TZarnProcess program({schedule, "--auto-start"});
  TZarnProcess hidden({hiddenSchedule, "--hidden", "--auto-start"});
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(hidden.Started());
  const HWND form = program.WaitForWindow();
  ASSERT_NE(nullptr, form);
  EXPECT_TRUE(WaitFor([form] { return IsRunning(form); }, 10s))
      << WideToAnsi(TextOf(form));
  const HWND hiddenForm = hidden.WaitForWindow();
  ASSERT_NE(nullptr, hiddenForm);
  EXPECT_TRUE(WaitFor([hiddenForm] { return IsRunning(hiddenForm); }, 10s)) << WideToAnsi(TextOf(hiddenForm));
  EXPECT_FALSE(IsWindowVisible(hiddenForm));

  ASSERT_TRUE(WaitFor([&marks] { return Exists(marks); }, 40s)) << "the task left no mark";
  ASSERT_TRUE(WaitFor([&hiddenMarks] { return Exists(hiddenMarks); }, 10s)) << "the hidden one's task left no mark";
  EXPECT_FALSE(IsWindowVisible(hiddenForm));
  hidden.Kill();
  const HWND statusBar = FindWindowExW(form, nullptr, STATUSCLASSNAMEW, nullptr);
  ASSERT_NE(nullptr, statusBar);
  EXPECT_TRUE(WaitFor([statusBar] { return TextOf(statusBar).ends_with(L": mark executed."); }, 10s))
      << WideToAnsi(TextOf(statusBar));

  const std::string today = [] {
    SYSTEMTIME day{};
    GetLocalTime(&day);
    char name[16];
    wsprintfA(name, "%04u-%02u-%02u", day.wYear, day.wMonth, day.wDay);
    return std::string(name);
  }();
  const std::string logText = wintest::ReadBytes(GetAppDir() + "log\\" + today + ".log");
  EXPECT_NE(std::string::npos, logText.find("\t#1: " + schedule + "\r\n"));
  EXPECT_NE(std::string::npos, logText.find("\t#2: --hidden\r\n"));
  EXPECT_NE(std::string::npos, logText.find("\tmark\t"));

  // The File menu by its mnemonic, then its exit item by its own, as typed.
  PostMessageW(form, WM_SYSCOMMAND, SC_KEYMENU, 'f');
  std::this_thread::sleep_for(500ms);
  PostMessageW(form, WM_CHAR, 'x', 1);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(program.Handle(), 20000));
  DWORD exitCode = 1;
  GetExitCodeProcess(program.Handle(), &exitCode);
  EXPECT_EQ(0u, exitCode);
  const std::string saved = wintest::ReadBytes(settings);
  EXPECT_LT(saved.find("[Default]"), saved.find("[Position]")) << saved;
  EXPECT_NE(std::string::npos, saved.find("LogWriteToEventLogItem=1"));
  DeleteFileA(settings.c_str());
}

// Each child's text that is not empty, on a line of its own.
BOOL CALLBACK AppendChildText(HWND child, LPARAM text) {
  const std::wstring own = TextOf(child);
  if (!own.empty()) *reinterpret_cast<std::wstring*>(text) += own + L"\n";
  return TRUE;
}

// The text of the process's error box, once it shows one (empty after the limit).
std::wstring ErrorBoxText(DWORD process, HWND* box) {
  std::wstring text;
  WaitFor([process, box, &text] {
    *box = wintest::FindProcessWindow(process, L"#32770");
    text.clear();
    // The box is made hidden and shown once its texts are in: the message
    // and the button's.
    if (!*box || !IsWindowVisible(*box)) return false;
    EnumChildWindows(*box, &AppendChildText, reinterpret_cast<LPARAM>(&text));
    return std::count_if(text.begin(), text.end(), [](wchar_t c) { return c == L'\n'; }) >= 2;
  }, 30s);
  return text;
}

TEST(ZarnEndToEnd, OneScheduleFileRunsInOneZarnUntilThatZarnEnds) {
  wintest::TempFolder folder;
  CreateDirectoryA((folder / "sub").c_str(), nullptr);
  const std::string schedule = folder / "ZarnTab.xml";
  wintest::WriteBytes(schedule, "<zarntab><task name='never'><command>x.exe</command><minute>0</minute>"
                                "<hour>0</hour><dayofmonth>31</dayofmonth><month>2</month></task></zarntab>");
  // The same file as a shortcut or another folder may name it.
  std::string sameFile = folder / "sub\\..\\zarntab.XML";
  CharUpperBuffA(sameFile.data(), static_cast<DWORD>(sameFile.size()));
  const std::string otherFile = folder / "other.xml";
  wintest::WriteBytes(otherFile, "<zarntab/>");

  TZarnProcess first({schedule, "--auto-start"});
  const HWND firstForm = first.WaitForWindow();
  ASSERT_NE(nullptr, firstForm);
  ASSERT_TRUE(WaitFor([firstForm] { return IsRunning(firstForm); }, 30s)) << WideToAnsi(TextOf(firstForm));
  ShowWindow(firstForm, SW_MINIMIZE);

  {
    TZarnProcess second({sameFile, "--auto-start"});
    HWND box = nullptr;
    const std::wstring message = ErrorBoxText(second.Id(), &box);
    EXPECT_NE(std::wstring::npos, message.find(AnsiToWide(sameFile))) << WideToAnsi(message);
    EXPECT_NE(std::wstring::npos, message.find(L"別のZarnが実行中です")) << WideToAnsi(message);
    const HWND secondForm = second.WaitForWindow();
    ASSERT_NE(nullptr, secondForm);
    EXPECT_FALSE(IsRunning(secondForm)) << WideToAnsi(TextOf(secondForm));
    EXPECT_TRUE(WaitFor([firstForm] { return !IsIconic(firstForm); }, 10s)) << "the running Zarn stays minimised";
    EXPECT_TRUE(IsRunning(firstForm));
  }

  // Another file runs beside it.
  TZarnProcess other({otherFile, "--auto-start"});
  const HWND otherForm = other.WaitForWindow();
  ASSERT_NE(nullptr, otherForm);
  EXPECT_TRUE(WaitFor([otherForm] { return IsRunning(otherForm); }, 30s)) << WideToAnsi(TextOf(otherForm));

  // A Zarn that crashes leaves the file free.
  first.Kill();
  TZarnProcess third({sameFile, "--auto-start"});
  const HWND thirdForm = third.WaitForWindow();
  ASSERT_NE(nullptr, thirdForm);
  EXPECT_TRUE(WaitFor([thirdForm] { return IsRunning(thirdForm); }, 30s)) << WideToAnsi(TextOf(thirdForm));
  EXPECT_EQ(nullptr, wintest::FindProcessWindow(third.Id(), L"#32770"));
}

}  // namespace

}  // namespace zarn::maintest
