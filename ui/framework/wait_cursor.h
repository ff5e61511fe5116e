#pragma once

#include <windows.h>

namespace zarn {

// The cursor every window of the program shows while it is set, whatever
// the window's own: the hourglass during a long step.
enum TScreenCursor { crDefault, crHourGlass };
TScreenCursor ScreenCursor();
void SetScreenCursor(TScreenCursor cursor);
// For a window's WM_SETCURSOR: sets the screen cursor when it overrides the
// window's own and says so.
bool ApplyScreenCursor();

// Shows the hourglass for a scope and puts the cursor back when it ends,
// also when the scope is left by an exception.
class TWaitCursor {
 public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  TScreenCursor FPrevious;
};

}  // namespace zarn
