#pragma once

#include <windows.h>

#include "platform/win32_handle.h"

namespace zarn {

// A hidden message-only window of the class className (registered on first
// use with procedure), with owner in its GWLP_USERDATA for the procedure to
// find. Raises the system's message when it cannot be made.
UniqueWindow CreateMessageWindow(const wchar_t* className, WNDPROC procedure, void* owner);

}  // namespace zarn
