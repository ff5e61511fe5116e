#include "platform/error_box.h"

#include <windows.h>

#include <exception>
#include <utility>

#include "platform/ansi_path.h"
#include "platform/ansi_text.h"
#include "platform/application_window.h"
#include "platform/module_path.h"

namespace zarn {

std::string BoxCaption() { return ChangeFileExt(ExtractFileName(ExecutablePath()), ""); }

void ShowErrorBox(const std::string& ansiMessage) {
  if (const auto& hook = ErrorBoxHook()) {
    hook(ansiMessage);
    return;
  }
  MessageBoxA(ApplicationWindow(), ansiMessage.c_str(), BoxCaption().c_str(), MB_OK | MB_ICONERROR);
}

void ShowCurrentException() noexcept {
  // A modal box runs a message loop of its own, in which timers, the icon
  // and every window go on: a failure there while a box is open is dropped
  // rather than stacking a second box on the first.
  static bool boxOpen = false;
  if (boxOpen) return;
  boxOpen = true;
  const ScopeExit close([]() noexcept { boxOpen = false; });
  try {
    try {
      throw;
    } catch (const std::exception& error) {
      ShowErrorBox(error.what());
    } catch (...) {
      ShowErrorBox(WideToAnsi(L"予期しないエラーが発生しました。"));
    }
  } catch (...) {
    // Nothing is left to tell the user with; the message loop goes on.
  }
}

TProcessHook<TErrorBoxSignature>& ErrorBoxHook() {
  static TProcessHook<TErrorBoxSignature> hook;
  return hook;
}

}  // namespace zarn
