#pragma once

#include <windows.h>

#include <functional>

#include "platform/win32_handle.h"

namespace zarn {

// Owns one icon picture (or none) and tells OnChange of every change.
class TIcon {
 public:
  TIcon() = default;
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  HICON Handle() const { return FHandle.Get(); }
  bool Empty() const { return !FHandle; }

  // Takes the picture over (nullptr clears); the previous one is destroyed.
  // The handle must be the caller's own, not a shared system icon.
  void SetHandle(HICON handle);
  // Makes a copy of source's picture; an empty source clears.
  void Assign(const TIcon& source);

  std::function<void()> OnChange;

 private:
  UniqueIcon FHandle;
};

}  // namespace zarn
