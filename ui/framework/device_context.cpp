#include "ui/framework/device_context.h"

#include <stdexcept>

namespace zarn {

TMemoryDC::TMemoryDC(HDC compatibleWith) : FHandle(CreateCompatibleDC(compatibleWith)) {
  if (!FHandle) throw std::runtime_error("CreateCompatibleDC failed");
}

TMemoryDC::~TMemoryDC() { DeleteDC(FHandle); }

TWindowDC::TWindowDC(HWND window) : FWindow(window), FHandle(GetDC(window)) {
  if (!FHandle) throw std::runtime_error("GetDC failed");
}

TWindowDC::~TWindowDC() { ReleaseDC(FWindow, FHandle); }

TPaintDC::TPaintDC(HWND window) : FWindow(window), FHandle(BeginPaint(window, &FPaint)) {}

TPaintDC::~TPaintDC() { EndPaint(FWindow, &FPaint); }

}  // namespace zarn
