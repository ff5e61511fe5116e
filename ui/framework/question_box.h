#pragma once

#include <windows.h>

#include <string>

namespace zarn {

// Asks a question with Yes and No in a box owned by owner, No the default
// so that Enter changes nothing; true when the user answers Yes.
bool AskYesNo(HWND owner, const std::string& ansiQuestion);

}  // namespace zarn
