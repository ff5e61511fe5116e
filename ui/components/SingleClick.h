#pragma once

#include <windows.h>

#include "platform/win32_handle.h"

namespace zarn {

// The wait that tells a single click from a double click: a thread of its
// own sleeps for the double-click time plus 50 ms and then posts message
// (wParam serial) to window. It touches nothing else, so its end is handled
// on the user-interface thread. Destroying the object cancels a wait still
// running and joins the thread; nothing is posted after that.
class TSingleClick {
 public:
  TSingleClick(HWND window, UINT message, WPARAM serial);
  ~TSingleClick();
  TSingleClick(const TSingleClick&) = delete;
  TSingleClick& operator=(const TSingleClick&) = delete;

  WPARAM Serial() const { return FSerial; }

 private:
  static DWORD WINAPI Execute(void* parameter);

  const HWND FWindow;
  const UINT FMessage;
  const WPARAM FSerial;
  const DWORD FDelay;
  UniqueKernelObject FCancel;
  UniqueKernelObject FThread;
};

}  // namespace zarn
