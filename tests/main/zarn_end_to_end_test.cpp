// The real zarn.exe, started with a schedule and --auto-start, runs a task on
// the minute and is closed through its menu.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "main_form_fixture.h"
#include "platform/Utils.h"
#include "platform/ansi_text.h"
#include "platform/process_window.h"
#include "platform/win32_handle.h"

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

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(ZarnEndToEnd, AnAutoStartedScheduleRunsItsTaskShowsItAndSavesTheSettingsOnExit) {
  wintest::TempFolder folder;
  const std::string marks = folder / "marks.txt";
  const std::string schedule = folder / "zarntab.xml";
  wintest::WriteBytes(schedule, "<?xml version='1.0' encoding='UTF-8'?>\r\n<zarntab version='1.1'>\r\n"
                                "<task name='mark'><command>" + GetAppDir() + "zarnmark.exe</command><parameter>" +
                                    marks + " mark</parameter><minute>*</minute></task>\r\n</zarntab>\r\n");
  const std::string settings = GetAppDir() + "zarn.ini";
  DeleteFileA(settings.c_str());

  // Started in the second half of a minute, the first check comes at its end.
  SYSTEMTIME now{};
  for (GetLocalTime(&now); now.wSecond < 45 || now.wSecond > 55; GetLocalTime(&now)) std::this_thread::sleep_for(200ms);

  std::wstring commandLine = L"\"" + AnsiToWide(GetAppDir() + "zarn.exe") + L"\" \"" + AnsiToWide(schedule) +
                             L"\" --auto-start";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process));
  const UniqueKernelObject thread(process.hThread);
  struct TProcess {
    HANDLE handle;
    ~TProcess() {
      TerminateProcess(handle, 1);
      CloseHandle(handle);
    }
  } program{process.hProcess};

  HWND form = nullptr;
  ASSERT_TRUE(WaitFor([&form, &process] {
    form = wintest::FindProcessWindow(process.dwProcessId, L"ZarnForm");
    return form != nullptr;
  }, 30s));
  EXPECT_TRUE(WaitFor([form] { return TextOf(form).find(L" [ 実行中 ") != std::wstring::npos; }, 10s))
      << WideToAnsi(TextOf(form));

  ASSERT_TRUE(WaitFor([&marks] { return Exists(marks); }, 40s)) << "the task left no mark";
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
  EXPECT_NE(std::string::npos, logText.find("\tmark\t"));

  // The File menu by its mnemonic, then its exit item by its own, as typed.
  PostMessageW(form, WM_SYSCOMMAND, SC_KEYMENU, 'f');
  std::this_thread::sleep_for(500ms);
  PostMessageW(form, WM_CHAR, 'x', 1);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 20000));
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(0u, exitCode);
  const std::string saved = wintest::ReadBytes(settings);
  EXPECT_LT(saved.find("[Default]"), saved.find("[Position]")) << saved;
  EXPECT_NE(std::string::npos, saved.find("LogWriteToEventLogItem=1"));
  DeleteFileA(settings.c_str());
}

}  // namespace

}  // namespace zarn::maintest
