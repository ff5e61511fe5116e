/*
 * Keeps one program-wide cursor choice that a scope object switches to the hourglass and later
 * restores, and that windows apply when asked for a cursor.
 */
#include "ui/framework/wait_cursor.h"

namespace zarn {

namespace {
TScreenCursor gScreenCursor = crDefault;
}  // namespace

TScreenCursor ScreenCursor() { return gScreenCursor; }

void SetScreenCursor(TScreenCursor cursor) {
  if (cursor == gScreenCursor) return;
  gScreenCursor = cursor;
  if (cursor == crHourGlass) {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  } else {
    // Let the window under the pointer choose its own cursor again.
    POINT point{};
    GetCursorPos(&point);
    SetCursorPos(point.x, point.y);
  }
}

bool ApplyScreenCursor() {
  if (gScreenCursor != crHourGlass) return false;
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  return true;
}

TWaitCursor::TWaitCursor() : FPrevious(ScreenCursor()) { SetScreenCursor(crHourGlass); }

// In nested scopes the inner FPrevious is already crHourGlass, so only the outermost end changes
// anything.
TWaitCursor::~TWaitCursor() { SetScreenCursor(FPrevious); }

}  // namespace zarn
