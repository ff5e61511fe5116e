#include "ui/main.h"

#include "engine/format.h"
#include "engine/text_utils.h"
#include "platform/win32_files.h"

namespace zarn {

namespace {

bool IsAutoStart(const std::string& parameter) { return AsciiUpperCase(parameter) == "--AUTO-START"; }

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
