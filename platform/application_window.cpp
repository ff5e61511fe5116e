/*
 * Holds one process-wide window handle, null at first, without locking or ownership.
 */
#include "platform/application_window.h"

namespace zarn {
namespace {

HWND applicationWindow = nullptr;

}  // namespace

HWND ApplicationWindow() { return applicationWindow; }

void SetApplicationWindow(HWND window) { applicationWindow = window; }

}  // namespace zarn
