#pragma once

#include <windows.h>

#include <utility>

namespace zarn {

// Owns one Win32 handle of any kind (kernel object, registry key, window,
// GDI object, menu); Traits says which value means none and how the handle
// is closed. Moves, never copies.
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : FHandle(handle) {}
  ~UniqueHandle() { Close(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : FHandle(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Close();
      FHandle = other.Release();
    }
    return *this;
  }

  Handle Get() const { return FHandle; }
  explicit operator bool() const { return FHandle != Traits::None(); }
  Handle Release() { return std::exchange(FHandle, Traits::None()); }

  void Reset(Handle handle = Traits::None()) {
    Close();
    FHandle = handle;
  }

  // Closes the handle now; false when the system reported a failure, so that
  // a caller can tell a failed close (which may lose written data) apart.
  bool Close() {
    if (FHandle == Traits::None()) return true;
    return Traits::Close(std::exchange(FHandle, Traits::None()));
  }

 private:
  Handle FHandle = Traits::None();
};

struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static bool Close(Handle handle) { return CloseHandle(handle) != FALSE; }
};

// Threads, events and the other kernel objects whose "none" is null.
struct KernelObjectTraits {
  using Handle = HANDLE;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return CloseHandle(handle) != FALSE; }
};

struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static bool Close(Handle handle) { return FindClose(handle) != FALSE; }
};

struct WindowHandleTraits {
  using Handle = HWND;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return DestroyWindow(handle) != FALSE; }
};

struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return RegCloseKey(handle) == ERROR_SUCCESS; }
};

// Fonts, brushes, pens and bitmaps; an object must not be deleted while it
// is selected into a DC (TSelectObject puts the previous one back first).
template <typename THandle>
struct GdiObjectTraits {
  using Handle = THandle;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return DeleteObject(handle) != FALSE; }
};

// A menu from CreateMenu, CreatePopupMenu or a resource, destroyed with its
// submenus. A menu attached to a window is destroyed by the window instead:
// Release it then.
struct MenuTraits {
  using Handle = HMENU;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return DestroyMenu(handle) != FALSE; }
};

// An icon of our own (CreateIcon, CopyIcon); never a shared system icon.
struct IconTraits {
  using Handle = HICON;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return DestroyIcon(handle) != FALSE; }
};

struct AcceleratorTableTraits {
  using Handle = HACCEL;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return DestroyAcceleratorTable(handle) != FALSE; }
};

struct MemoryDCTraits {
  using Handle = HDC;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return DeleteDC(handle) != FALSE; }
};

using UniqueFileHandle = UniqueHandle<FileHandleTraits>;
using UniqueKernelObject = UniqueHandle<KernelObjectTraits>;
using UniqueFindHandle = UniqueHandle<FindHandleTraits>;
using UniqueWindow = UniqueHandle<WindowHandleTraits>;
using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueMenu = UniqueHandle<MenuTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueAcceleratorTable = UniqueHandle<AcceleratorTableTraits>;
using UniqueMemoryDC = UniqueHandle<MemoryDCTraits>;

}  // namespace zarn
