#include "platform/command_line.h"

#include <windows.h>

#include <shellapi.h>

namespace zarn {

std::vector<std::wstring> CommandLineArguments(const std::wstring& commandLine) {
  // An empty text would split as this process's own command line.
  if (commandLine.empty()) return {};
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
  if (!arguments) return {};
  std::vector<std::wstring> result(arguments, arguments + count);
  LocalFree(arguments);
  return result;
}

std::vector<std::wstring> OwnCommandLineArguments() { return CommandLineArguments(GetCommandLineW()); }

}  // namespace zarn
