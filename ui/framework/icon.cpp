#include "ui/framework/icon.h"

#include "engine/errors.h"
#include "platform/ansi_text.h"

namespace zarn {

TIcon::~TIcon() {
  if (FHandle) DestroyIcon(FHandle);
}

void TIcon::SetHandle(HICON handle) {
  if (FHandle && FHandle != handle) DestroyIcon(FHandle);
  FHandle = handle;
  if (OnChange) OnChange();
}

void TIcon::Assign(const TIcon& source) {
  if (&source == this) return;
  HICON copy = nullptr;
  if (source.FHandle) {
    copy = CopyIcon(source.FHandle);
    if (!copy) throw Exception(SystemErrorText(GetLastError()));
  }
  SetHandle(copy);
}

}  // namespace zarn
