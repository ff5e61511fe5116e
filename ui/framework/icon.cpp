/*
 * Replaces or copies an icon, then calls the change handler.
 */
#include "ui/framework/icon.h"

#include "platform/win32_error.h"

namespace zarn {

void TIcon::SetHandle(HICON handle) {
  if (handle != FHandle.Get()) FHandle.Reset(handle);
  if (OnChange) OnChange();
}

void TIcon::Assign(const TIcon& source) {
  if (&source == this) return;
  HICON copy = nullptr;
  if (source.FHandle) {
    copy = CopyIcon(source.FHandle.Get());
    // Raised before SetHandle, so a failed copy leaves the present picture alone.
    if (!copy) RaiseLastError("CopyIcon");
  }
  SetHandle(copy);
}

}  // namespace zarn
