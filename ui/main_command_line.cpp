#include "ui/main.h"

#include <algorithm>

#include "engine/format.h"
#include "platform/error_box.h"
#include "platform/program_switches.h"
#include "platform/win32_files.h"

namespace zarn {

namespace {

bool IsAutoStart(const std::string& parameter) { return IsSwitch(parameter, kAutoStartSwitch); }
bool IsHidden(const std::string& parameter) { return IsSwitch(parameter, kHiddenSwitch); }

}  // namespace

void TMainForm::ShowAtStart(int showCommand) {
  if (std::none_of(FParameters.begin(), FParameters.end(), IsHidden)) {
    ShowWindow(Handle(), showCommand);
    return;
  }
  // The window waits in the notification area; the command line is handled
  // now, as its first show would. No window procedure is on the stack here,
  // so this is the boundary: a file that cannot be read is an error box and
  // the program goes on in its icon.
  try {
    FormShow();
  } catch (...) {
    ShowCurrentException();
  }
}

void TMainForm::HandleCommandLine() {
  std::string path;
  bool autoStart = false;
  for (size_t i = 0; i < FParameters.size(); ++i) {
    const std::string& parameter = FParameters[i];
    FManager->Logger(Format("#%d: %s", static_cast<int>(i + 1), parameter.c_str()));
    if (IsAutoStart(parameter)) {
      autoStart = true;
    } else if (!IsHidden(parameter) && FileExists(parameter)) {
      path = parameter;
    }
  }
  if (path.empty()) return;
  OpenScheduleFile(path);
  if (autoStart) ActionZarnStartExecute();
}

}  // namespace zarn
