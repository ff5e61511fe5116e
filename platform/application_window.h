#pragma once

#include <windows.h>

namespace zarn {

// The program's top-level window, owner of shell launches and error boxes;
// null until the user interface has created it.
HWND ApplicationWindow();
void SetApplicationWindow(HWND window);

}  // namespace zarn
