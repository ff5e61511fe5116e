/*
 * Ties getting and giving back device contexts to the lifetime of scoped objects.
 */
#include "ui/framework/device_context.h"

#include "platform/win32_error.h"

namespace zarn {

TMemoryDC::TMemoryDC(HDC compatibleWith) : FHandle(CreateCompatibleDC(compatibleWith)) {
  if (!FHandle) RaiseLastError("CreateCompatibleDC");
}

TMemoryDC::~TMemoryDC() = default;

TWindowDC::TWindowDC(HWND window) : FWindow(window), FHandle(GetDC(window)) {
  if (!FHandle) RaiseLastError("GetDC");
}

TWindowDC::~TWindowDC() { ReleaseDC(FWindow, FHandle); }

// FPaint is declared before FHandle, so it is zeroed first and then filled by BeginPaint; the
// reverse order would wipe the paint rectangle.
TPaintDC::TPaintDC(HWND window) : FWindow(window), FHandle(BeginPaint(window, &FPaint)) {}

TPaintDC::~TPaintDC() { EndPaint(FWindow, &FPaint); }

}  // namespace zarn
