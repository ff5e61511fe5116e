#pragma once

#include <windows.h>

#include <string>

namespace zarn {

// Asks a question with Yes and No in a box owned by owner, No the default
// so that Enter changes nothing; true when the user answers Yes.
bool AskYesNo(HWND owner, const std::string& ansiQuestion);

enum class TQuestionAnswer { qaYes, qaNo, qaCancel };

// Asks a question with Yes, No and Cancel, Yes the default so that Enter
// takes what the question proposes; Esc and the close box answer Cancel.
TQuestionAnswer AskYesNoCancel(HWND owner, const std::string& ansiQuestion);

}  // namespace zarn
