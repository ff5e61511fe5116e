// run_probe.exe: a program whose end the run watcher's tests follow.
//   run_probe exit CODE                    ends at once with CODE
//   run_probe hang PIDFILE                 writes its process id, then runs
//                                          for two minutes at most
//   run_probe await EVENT CODE PIDFILE     writes its process id (not for
//                                          "-"), waits at most a minute for
//                                          the named event, ends with CODE
//   run_probe said FILE ARG...             writes each ARG as it came (its
//                                          UTF-16 as UTF-8), a line each
// The id (and what was said) goes to its file whole (written beside it, then renamed), with a
// line break.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>

namespace {

DWORD Number(const wchar_t* text) { return static_cast<DWORD>(std::wcstoul(text, nullptr, 10)); }

bool WriteWhole(const std::wstring& path, const std::string& text) {
  const std::wstring partial = path + L".part";
  const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool WritePid(const std::wstring& path) {
  return path == L"-" || WriteWhole(path, std::to_string(GetCurrentProcessId()) + "\n");
}

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();
  return bytes;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 3) return 100;
  const std::wstring mode = arguments[1];
  if (mode == L"exit") return static_cast<int>(Number(arguments[2]));
  if (mode == L"hang") {
    if (!WritePid(arguments[2])) return 101;
    Sleep(120000);
    return 0;
  }
  if (mode == L"await" && count >= 5) {
    const HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, arguments[2]);
    if (event == nullptr) return 102;
    if (!WritePid(arguments[4])) return 101;
    const bool signalled = WaitForSingleObject(event, 60000) == WAIT_OBJECT_0;
    CloseHandle(event);
    return signalled ? static_cast<int>(Number(arguments[3])) : 103;
  }
  if (mode == L"said") {
    std::string lines;
    for (int i = 3; i < count; ++i) lines += Utf8(arguments[i]) + "\n";
    return WriteWhole(arguments[2], lines) ? 0 : 101;
  }
  return 100;
}
