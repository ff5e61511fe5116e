#include "platform/shell_launch.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string_view>

#include "platform/Utils.h"
#include "platform/ansi_text.h"
#include "platform/application_window.h"

namespace zarn {
namespace {

TShellLaunch ShellLaunchWide(const std::wstring& file, const std::wstring& parameters,
                             const std::wstring& directory, int showCommand) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  // ShellExecute's own flag (no error box of the shell's), and the process.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = ApplicationWindow();
  info.lpVerb = nullptr;
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.lpDirectory = directory.c_str();
  info.nShow = showCommand;
  ShellExecuteExW(&info);
  TShellLaunch launch;
  // The shell gives its result as a fake instance handle, as ShellExecute does.
  launch.resultCode = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(info.hInstApp));
  launch.process.Reset(info.hProcess);
  return launch;
}

}  // namespace

TShellLaunch ShellLaunch(const std::string& file, const std::string& parameters,
                         const std::string& directory, int showCommand) {
  if (const auto& hook = ShellRunHook()) return {hook(file, parameters, directory, showCommand), {}};
  // The one place a launch's texts turn from a task's texts (UTF-8, in full)
  // into the shell's UTF-16.
  return ShellLaunchWide(WideOfTaskText(file), WideOfTaskText(parameters), WideOfTaskText(directory),
                         showCommand);
}

}  // namespace zarn
