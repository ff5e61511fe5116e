#pragma once

#include <string>

#include "base/process_hook.h"

namespace zarn {

// The caption of the program's boxes: the executable's name without its
// extension, as the program calls itself.
std::string BoxCaption();

// The program's error box: the message with an error icon, owned by the
// application window, modal until the user closes it.
void ShowErrorBox(const std::string& ansiMessage);

// Shows the exception being handled in the error box. For the catch block at
// a Win32 callback, which no exception may cross. While one box is open,
// from whichever window or callback, the next failure shows none.
void ShowCurrentException() noexcept;

// While set, messages go to the hook instead of the modal box, so that tests
// never block.
using TErrorBoxSignature = void(const std::string& ansiMessage);
TProcessHook<TErrorBoxSignature>& ErrorBoxHook();

}  // namespace zarn
