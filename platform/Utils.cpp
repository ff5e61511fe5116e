/*
 * Wraps shell and file services of Windows: launching files, finding the program for an extension,
 * making temporary files and reading last-write times. FindAssociatedApp builds on the others:
 * GetTempFile reserves a unique name in GetTempDir, and a probe file beside it with the wanted
 * extension is what the shell is asked about. Failures to get the temporary directory, a temporary
 * file or an association throw Exception, whereas ShellRun returns the shell's code and
 * FileModifiedTime returns 0.
 */
#include "platform/Utils.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "base/scope_exit.h"
#include "engine/errors.h"
#include "engine/format.h"
#include "engine/system.h"
#include "platform/ansi_path.h"
#include "platform/ansi_text.h"
#include "platform/application_window.h"
#include "platform/module_path.h"
#include "platform/text_from_buffer.h"
#include "platform/win32_error.h"
#include "platform/win32_handle.h"

namespace zarn {
namespace {

// The shell returns its result as a fake instance handle.
std::int32_t ShellResult(HINSTANCE result) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(result));
}

// The date holds years since 1980 in 7 bits, the month in 4 and the day in 5; the time holds hours
// in 5 bits, minutes in 6 and half seconds in 5. A date of 0x5821 splits into 44, 1 and 1, which
// is 1 January 2024.
TDateTime FromDosDateTime(WORD date, WORD time) {
  DateTimeParts parts;
  parts.year = 1980 + (date >> 9);
  parts.month = (date >> 5) & 0x0F;
  parts.day = date & 0x1F;
  parts.hour = time >> 11;
  parts.minute = (time >> 5) & 0x3F;
  parts.second = (time & 0x1F) * 2;
  return EncodeDateTime(parts);
}

}  // namespace

std::int32_t ShellRun(const std::string& file, const std::string& parameters,
                      const std::string& directory, int showCommand) {
  if (const auto& hook = ShellRunHook()) return hook(file, parameters, directory, showCommand);
  return ShellResult(ShellExecuteA(ApplicationWindow(), nullptr, file.c_str(), parameters.c_str(),
                                   directory.c_str(), showCommand));
}

TProcessHook<TShellRunSignature>& ShellRunHook() {
  static TProcessHook<TShellRunSignature> hook;
  return hook;
}

std::string GetAppDir() { return ExtractFilePath(ExecutablePath()); }

std::string GetTempDir() {
  std::optional<std::string> path =
      TextFromBuffer<char>([](char* buffer, DWORD size) { return GetTempPathA(size, buffer); });
  if (!path) {
    // Read before the message is built, since the conversions and SystemErrorText make system
    // calls that may replace the last error.
    const DWORD error = GetLastError();
    throw Exception(Format(WideToAnsi(L"一時フォルダを取得できませんでした。%s").c_str(),
                           SystemErrorText(error).c_str()));
  }
  // Comparing the last byte with a backslash would mistake the second byte of some double-byte
  // characters for one; ExtractFileName steps over them.
  if (!ExtractFileName(*path).empty()) *path += '\\';
  return *path;
}

std::string GetTempFile() {
  const std::string directory = GetTempDir();
  char name[MAX_PATH + 1] = {};
  if (GetTempFileNameA(directory.c_str(), "_", 0, name) == 0) {
    // Without a usable temporary directory nothing is created anywhere else.
    const DWORD error = GetLastError();
    throw Exception(
        Format(WideToAnsi(L"一時フォルダ「%s」に一時ファイルを作成できませんでした。%s").c_str(),
               directory.c_str(), SystemErrorText(error).c_str()));
  }
  return name;
}

std::string FindAssociatedApp(const std::string& extension) {
  const std::string scratch = GetTempFile();
  // A failed deletion is ignored.
  const ScopeExit scratchDeletion([&scratch] { DeleteFileA(scratch.c_str()); });
  const std::string probe = ChangeFileExt(scratch, "." + extension);
  // Set up before the probe is created, so that a throw from any later step still deletes it.
  const ScopeExit probeDeletion([&probe] { DeleteFileA(probe.c_str()); });

  {
    // Opened without sharing, so the inner block must close the handle before the shell looks at
    // the file and before the deletion runs.
    UniqueFileHandle file(CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) RaiseLastIoError();
  }

  char executable[MAX_PATH + 1] = {};
  const std::int32_t result = ShellResult(
      FindExecutableA(ExtractFileName(probe).c_str(), ExtractFilePath(probe).c_str(), executable));
  if (!ShellSucceeded(result)) {
    const std::string format = WideToAnsi(
        L"拡張子「%s」に関連付けされたアプリケーションの取得に失敗しました。エラーコード %d");
    throw Exception(Format(format.c_str(), extension.c_str(), static_cast<int>(result)));
  }
  return executable;
}

std::string GetBrowser() { return FindAssociatedApp("htm"); }

TDateTime FileModifiedTime(const std::string& path) {
  WIN32_FIND_DATAA entry;
  // Reads the directory entry without opening the file, so a file that another process holds
  // exclusively still has a time.
  const UniqueFindHandle find(FindFirstFileA(path.c_str(), &entry));
  if (!find) return 0;
  FILETIME local;
  WORD date = 0;
  WORD time = 0;
  if (!FileTimeToLocalFileTime(&entry.ftLastWriteTime, &local) ||
      !FileTimeToDosDateTime(&local, &date, &time)) {
    return 0;  // outside the years 1980 to 2107 that the DOS form holds
  }
  return FromDosDateTime(date, time);
}

}  // namespace zarn
