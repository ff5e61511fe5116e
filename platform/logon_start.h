#pragma once

#include <windows.h>

#include <string>

namespace zarn {

// Where Windows keeps the programs it starts at the user's logon; tests
// name a key of their own.
struct TLogonRunKey {
  HKEY root = HKEY_CURRENT_USER;
  std::wstring path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
};

// The value's name for a schedule file: one per file, whatever form its path
// was given in, so that Zarns on two files both start.
std::wstring LogonValueName(const std::string& ansiScheduleFile);
// What the value holds: the program, the schedule file, "--auto-start" and
// "--hidden", the two paths quoted so that spaces come back as they were.
std::wstring LogonCommandLine(const std::wstring& program, const std::wstring& scheduleFile);
// The program a command line starts: its first argument, quoted or not.
std::wstring ProgramOfCommandLine(const std::wstring& commandLine);

// Whether Windows starts a Zarn on the file at logon: the file's value is
// there and names a program that still exists (an entry left by a moved
// folder does not count).
bool StartsAtLogon(const std::string& ansiScheduleFile, const TLogonRunKey& key = {});
// Writes the file's value to start program on it at logon (replacing any
// earlier one), or removes it. Raises Exception with the system's message
// when the registry refuses.
void SetStartAtLogon(const std::string& ansiScheduleFile, const std::string& ansiProgram, bool start,
                     const TLogonRunKey& key = {});

}  // namespace zarn
