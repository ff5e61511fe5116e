// zarnmark FILE NAME: appends "NAME<TAB>yyyy-mm-dd hh:mm:ss" (local time,
// CR LF) to FILE, creating it when missing. Schedules launch it to leave a
// trace of each run that a person or a script can count.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/command_line.h"
#include "platform/win32_handle.h"

namespace {

constexpr int kWriteFailed = 1;
constexpr int kBadArguments = 2;

std::string LocalTimeText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth,
                now.wDay, now.wHour, now.wMinute, now.wSecond);
  return text;
}

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "zarnmark: %s\n", message.c_str());
  return status;
}

// Several tasks of one minute may mark the same file at once: every writer
// shares it and writes each line in one piece at the end. Wine appends as a
// seek to the end and a write, so writers take turns through a lock on a
// byte far past any real end.
int AppendLine(const std::wstring& path, const std::string& line) {
  HANDLE raw = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 50; ++attempt) {
    raw = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
    Sleep(20);  // an editor may hold the file for a moment
  }
  if (raw == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return Fail(kWriteFailed, "cannot open " + zarn::WideToAnsi(path) + ": " +
                                  zarn::SystemErrorText(error));
  }
  zarn::UniqueFileHandle file(raw);
  OVERLAPPED turn{};
  turn.Offset = 0xFFFFFFFE;
  turn.OffsetHigh = 0x7FFFFFFF;
  const bool locked = LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn);
  DWORD written = 0;
  const bool wrote =
      SetFilePointerEx(file.Get(), LARGE_INTEGER{}, nullptr, FILE_END) &&
      WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
      written == line.size();
  if (locked) UnlockFileEx(file.Get(), 0, 1, 0, &turn);
  if (!wrote || !file.Close()) {
    const DWORD error = GetLastError();
    return Fail(kWriteFailed, "cannot write " + zarn::WideToAnsi(path) + ": " +
                                  zarn::SystemErrorText(error));
  }
  return 0;
}

}  // namespace

int main() {
  // The wide command line keeps file names the ANSI code page cannot hold.
  const std::vector<std::wstring> arguments = zarn::OwnCommandLineArguments();
  if (arguments.empty()) return Fail(kBadArguments, "cannot read the command line");
  const std::wstring path = arguments.size() == 3 ? arguments[1] : L"";
  const std::wstring name = arguments.size() == 3 ? arguments[2] : L"";
  if (arguments.size() != 3 || path.empty()) return Fail(kBadArguments, "usage: zarnmark FILE NAME");
  return AppendLine(path, zarn::WideToAnsi(name) + "\t" + LocalTimeText() + "\r\n");
}
