#include "ui/main.h"

#include "engine/format.h"
#include "platform/win32_files.h"

namespace zarn {

namespace {

bool IsAutoStart(const std::string& parameter) {
  static const std::string kAutoStart = "--auto-start";
  if (parameter.size() != kAutoStart.size()) return false;
  for (size_t i = 0; i < parameter.size(); ++i) {
    const char c = parameter[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kAutoStart[i]) return false;
  }
  return true;
}

}  // namespace

void TMainForm::HandleCommandLine() {
  std::string path;
  bool autoStart = false;
  for (size_t i = 0; i < FParameters.size(); ++i) {
    const std::string& parameter = FParameters[i];
    FManager->Logger(Format("#%d: %s", static_cast<int>(i + 1), parameter.c_str()));
    if (IsAutoStart(parameter)) {
      autoStart = true;
    } else if (FileExists(parameter)) {
      path = parameter;
    }
  }
  if (path.empty()) return;
  OpenScheduleFile(path);
  if (autoStart) ActionZarnStartExecute();
}

}  // namespace zarn
