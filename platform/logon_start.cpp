/*
 * Keeps a registry value per schedule file that makes Windows run the program at logon. Writing
 * and checking derive the value's name from the file in the same way, so they meet at the same
 * entry; the check then parses the stored command line and looks for its program on disk. A failed
 * read counts as no entry, while a failed write throws.
 */
#include "platform/logon_start.h"

#include <optional>

#include "engine/errors.h"
#include "platform/ansi_text.h"
#include "platform/command_line.h"
#include "platform/program_switches.h"
#include "platform/schedule_claim.h"
#include "platform/text_from_buffer.h"
#include "platform/win32_handle.h"

namespace zarn {
namespace {

[[noreturn]] void RaiseRegistryError(LONG code) {
  throw Exception(WideToAnsi(L"Windowsの起動時の設定を変更できませんでした。") + "\n" +
                  SystemErrorText(static_cast<std::uint32_t>(code)));
}

std::wstring FullPath(const std::string& ansiPath) {
  const std::wstring path = AnsiToWide(ansiPath);
  // The current folder at logon may be another one, so relative paths are made absolute; a path
  // the system cannot resolve is kept as given.
  return TextFromBuffer<wchar_t>([&](wchar_t* buffer, DWORD size) {
           return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
         }).value_or(path);
}

std::optional<std::wstring> ReadValue(const TLogonRunKey& key, const std::wstring& name) {
  DWORD bytes = 0;
  // This call asks only for the size in bytes and the next one fills the buffer. Should the value
  // grow in between, the second call fails and the result is none.
  if (RegGetValueW(key.root, key.path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring value(bytes / sizeof(wchar_t), L'\0');
  if (RegGetValueW(key.root, key.path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The size counts the terminating zero.
  value.resize(bytes / sizeof(wchar_t) > 0 ? bytes / sizeof(wchar_t) - 1 : 0);
  return value;
}

}  // namespace

std::wstring LogonValueName(const std::string& ansiScheduleFile) {
  return L"Zarn " + ScheduleFileIdentity(ansiScheduleFile);
}

std::wstring LogonCommandLine(const std::wstring& program, const std::wstring& scheduleFile) {
  // A Windows path holds no quote, so quoting is all a path needs.
  return L"\"" + program + L"\" \"" + scheduleFile + L"\" " + AnsiToWide(kAutoStartSwitch) + L" " +
         AnsiToWide(kHiddenSwitch);
}

std::wstring ProgramOfCommandLine(const std::wstring& commandLine) {
  const std::vector<std::wstring> arguments = CommandLineArguments(commandLine);
  return arguments.empty() ? std::wstring() : arguments.front();
}

bool StartsAtLogon(const std::string& ansiScheduleFile, const TLogonRunKey& key) {
  const std::optional<std::wstring> value = ReadValue(key, LogonValueName(ansiScheduleFile));
  if (!value) return false;
  // A value without arguments yields an empty name, which has no attributes and so counts as not
  // starting.
  const DWORD attributes = GetFileAttributesW(ProgramOfCommandLine(*value).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void SetStartAtLogon(const std::string& ansiScheduleFile, const std::string& ansiProgram, bool start,
                     const TLogonRunKey& key) {
  const std::wstring name = LogonValueName(ansiScheduleFile);
  HKEY handle = nullptr;
  // KEY_SET_VALUE is enough both to write and to delete a value.
  LONG result = RegCreateKeyExW(key.root, key.path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                &handle, nullptr);
  if (result != ERROR_SUCCESS) RaiseRegistryError(result);
  const UniqueRegistryKey opened(handle);
  if (!start) {
    result = RegDeleteValueW(handle, name.c_str());
    // A value already absent is the wanted state, so removing it twice succeeds.
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) RaiseRegistryError(result);
    return;
  }
  const std::wstring line = LogonCommandLine(FullPath(ansiProgram), FullPath(ansiScheduleFile));
  // The size is in bytes and includes the terminating zero: 10 characters are stored as 22 bytes.
  result = RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(line.c_str()),
                          static_cast<DWORD>((line.size() + 1) * sizeof(wchar_t)));
  if (result != ERROR_SUCCESS) RaiseRegistryError(result);
}

}  // namespace zarn
