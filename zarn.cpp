// zarn.exe: the scheduler's window. Parameters: schedule files and the
// switches of platform/program_switches.h.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/command_line.h"
#include "platform/error_box.h"
#include "ui/main.h"

namespace {

std::vector<std::string> Parameters() {
  std::vector<std::string> parameters;
  const std::vector<std::wstring> arguments = zarn::OwnCommandLineArguments();
  // Element 0, by convention the program's own name, is skipped: three arguments give two
  // parameters, and an empty list gives none.
  for (size_t i = 1; i < arguments.size(); ++i) parameters.push_back(zarn::WideToAnsi(arguments[i]));
  return parameters;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
  // Registers the common control classes first, since creating a control of an unregistered class
  // fails.
  InitCommonControlsEx(&classes);
  // Declared outside the try block because the message loop below still needs it.
  zarn::TMainForm form(Parameters());
  try {
    form.Create();
  } catch (...) {
    zarn::ShowCurrentException();
    return 1;
  }
  form.ShowAtStart(showCommand);
  return zarn::TForm::RunMessageLoop(form);
}
