/*
 * Posts one message after a delay unless the object is destroyed first: thread and destructor
 * share the FCancel event, so only a wait that times out posts.
 */
#include "ui/components/SingleClick.h"

#include "platform/win32_error.h"

namespace zarn {

TSingleClick::TSingleClick(HWND window, UINT message, WPARAM serial)
    : FWindow(window),
      FMessage(message),
      FSerial(serial),
      FDelay(GetDoubleClickTime() + 50),
      FCancel(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (!FCancel) RaiseLastError("CreateEvent");
  // Started last, since Execute reads the other members through this at once.
  FThread = UniqueKernelObject(CreateThread(nullptr, 0, &Execute, this, 0, nullptr));
  if (!FThread) RaiseLastError("CreateThread");
}

TSingleClick::~TSingleClick() {
  SetEvent(FCancel.Get());
  // Joining keeps those members alive until the thread has stopped reading them.
  WaitForSingleObject(FThread.Get(), INFINITE);
}

DWORD WINAPI TSingleClick::Execute(void* parameter) {
  const auto* self = static_cast<const TSingleClick*>(parameter);
  if (WaitForSingleObject(self->FCancel.Get(), self->FDelay) == WAIT_TIMEOUT) {
    PostMessageW(self->FWindow, self->FMessage, self->FSerial, 0);
  }
  return 0;
}

}  // namespace zarn
