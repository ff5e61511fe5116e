#pragma once

#include <windows.h>

namespace zarn {

enum TIconSize { isBig, isSmall };

// The executable's own icon (resource MAINICON) in the system's size for
// title bars and Alt+Tab (big) or captions and the taskbar (small); nullptr
// when the executable carries none. The handle is shared by the system and
// is never destroyed.
HICON ProgramIcon(TIconSize size);

}  // namespace zarn
