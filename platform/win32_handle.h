#pragma once

#include <windows.h>

#include <utility>

namespace zarn {

// Owns one Win32 handle that one call closes (kernel object, file, window,
// GDI object, menu, icon, memory DC); Traits says which value means none and
// how the handle is closed. Moves, never copies. A handle whose release needs
// more than the handle has its own owner (device_context.h, event_log_api.h).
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

// A kind of handle that is null when there is none and is closed by a call
// that returns nonzero on success.
template <typename THandle, auto CloseCall>
struct NullableHandleTraits {
  using Handle = THandle;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return CloseCall(handle) != FALSE; }
};

// Files and searches, whose "none" is INVALID_HANDLE_VALUE.
template <auto CloseCall>
struct FileLikeHandleTraits : NullableHandleTraits<HANDLE, CloseCall> {
  static HANDLE None() { return INVALID_HANDLE_VALUE; }
};

using UniqueFileHandle = UniqueHandle<FileLikeHandleTraits<&CloseHandle>>;
using UniqueFindHandle = UniqueHandle<FileLikeHandleTraits<&FindClose>>;
// Threads, events and the other kernel objects whose "none" is null.
using UniqueKernelObject = UniqueHandle<NullableHandleTraits<HANDLE, &CloseHandle>>;
using UniqueWindow = UniqueHandle<NullableHandleTraits<HWND, &DestroyWindow>>;
// Fonts and bitmaps; an object must not be deleted while it is selected
// into a DC (TSelectObject puts the previous one back first).
using UniqueFont = UniqueHandle<NullableHandleTraits<HFONT, &DeleteObject>>;
using UniqueBitmap = UniqueHandle<NullableHandleTraits<HBITMAP, &DeleteObject>>;
// A menu from CreateMenu, CreatePopupMenu or a resource, destroyed with its
// submenus. A menu attached to a window is destroyed by the window instead:
// Release it then.
using UniqueMenu = UniqueHandle<NullableHandleTraits<HMENU, &DestroyMenu>>;
// An icon of our own (CreateIcon, CopyIcon); never a shared system icon.
using UniqueIcon = UniqueHandle<NullableHandleTraits<HICON, &DestroyIcon>>;
using UniqueAcceleratorTable = UniqueHandle<NullableHandleTraits<HACCEL, &DestroyAcceleratorTable>>;
using UniqueMemoryDC = UniqueHandle<NullableHandleTraits<HDC, &DeleteDC>>;

// A registry key, whose calls answer ERROR_SUCCESS rather than nonzero.
struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle None() { return nullptr; }
  static bool Close(Handle key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};
using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;

}  // namespace zarn
