#pragma once

namespace zarn {

// Raises the failure of the Win32 call just made as a zarn::Exception:
// "<call> failed: <the system's message>", or "<call> failed." when the call
// left no error code (many GDI calls do not set one).
[[noreturn]] void RaiseLastError(const char* call);

// The same for a file that cannot be opened or written, as EInOutError with
// the system's message alone: that text goes into log lines as it is. A call
// that left no code (the profile functions may not set one) reports a write
// fault.
[[noreturn]] void RaiseLastIoError();

}  // namespace zarn
