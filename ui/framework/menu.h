#pragma once

#include <windows.h>

#include <utility>

namespace zarn {

// Owns a menu (a popup menu from CreatePopupMenu, or a loaded one) and
// destroys it with its submenus.
class TMenu {
 public:
  TMenu() = default;
  explicit TMenu(HMENU handle) : FHandle(handle) {}
  ~TMenu() {
    if (FHandle) DestroyMenu(FHandle);
  }
  TMenu(const TMenu&) = delete;
  TMenu& operator=(const TMenu&) = delete;
  TMenu(TMenu&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
  TMenu& operator=(TMenu&& other) noexcept {
    if (this != &other) {
      if (FHandle) DestroyMenu(FHandle);
      FHandle = std::exchange(other.FHandle, nullptr);
    }
    return *this;
  }

  static TMenu CreatePopup() { return TMenu(CreatePopupMenu()); }

  HMENU Handle() const { return FHandle; }

 private:
  HMENU FHandle = nullptr;
};

}  // namespace zarn
