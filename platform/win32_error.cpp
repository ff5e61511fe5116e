/*
 * Both functions turn the calling thread's last Win32 error code into a thrown exception.
 */
#include "platform/win32_error.h"

#include <windows.h>

#include <string>

#include "engine/errors.h"
#include "platform/ansi_text.h"

namespace zarn {

void RaiseLastError(const char* call) {
  // Read first, since building the text below may itself change the code.
  const DWORD code = GetLastError();
  const std::string failed = std::string(call) + " failed";
  if (code == ERROR_SUCCESS) throw Exception(failed + ".");
  throw Exception(failed + ": " + SystemErrorText(code));
}

void RaiseLastIoError() {
  const DWORD code = GetLastError();
  throw EInOutError(SystemErrorText(code != ERROR_SUCCESS ? code : ERROR_WRITE_FAULT));
}

}  // namespace zarn
