#pragma once

#include <windows.h>

#include "platform/win32_handle.h"

namespace zarn {

// A memory DC, compatible with the given DC or the screen, deleted at the end.
class TMemoryDC {
 public:
  explicit TMemoryDC(HDC compatibleWith = nullptr);
  ~TMemoryDC();
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;

  HDC Handle() const { return FHandle.Get(); }

 private:
  UniqueMemoryDC FHandle;
};

// A window's client-area DC from GetDC, released at the end.
class TWindowDC {
 public:
  explicit TWindowDC(HWND window);
  ~TWindowDC();
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;

  HDC Handle() const { return FHandle; }

 private:
  HWND FWindow;
  HDC FHandle;
};

// BeginPaint and EndPaint around the handling of one WM_PAINT.
class TPaintDC {
 public:
  explicit TPaintDC(HWND window);
  ~TPaintDC();
  TPaintDC(const TPaintDC&) = delete;
  TPaintDC& operator=(const TPaintDC&) = delete;

  HDC Handle() const { return FHandle; }
  const RECT& PaintRect() const { return FPaint.rcPaint; }

 private:
  HWND FWindow;
  PAINTSTRUCT FPaint{};
  HDC FHandle;
};

// Selects an object into a DC for a scope and puts the previous one back:
// a DC must not be deleted, nor an object deleted, while it is selected.
class TSelectObject {
 public:
  TSelectObject(HDC dc, HGDIOBJ object) : FDC(dc), FOld(SelectObject(dc, object)) {}
  ~TSelectObject() {
    if (FOld) SelectObject(FDC, FOld);
  }
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;

 private:
  HDC FDC;
  HGDIOBJ FOld;
};

}  // namespace zarn
