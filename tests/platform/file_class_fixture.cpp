/*
 * Registers a file class for an extension and takes it away again, touching only extensions the
 * system did not know. The constructor asks ExtensionIsRegistered first, and FCreated carries the
 * outcome to the destructor.
 */
#include "tests/platform/file_class_fixture.h"

#include <windows.h>

#include "platform/win32_handle.h"

namespace zarn::wintest {

namespace {

struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle None() { return nullptr; }
  static bool Close(Handle handle) { return RegCloseKey(handle) == ERROR_SUCCESS; }
};
using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;

}  // namespace

ScopedExtensionClass::ScopedExtensionClass(const std::string& extension,
                                           const std::string& fileClass)
    : FExtension(extension) {
  if (ExtensionIsRegistered(extension)) return;
  HKEY created = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, extension.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &created, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const UniqueRegistryKey key(created);
  // Set before the value is written, so the key is removed even if that write fails.
  FCreated = true;
  // The size of a REG_SZ value includes its terminating zero: "txtfile" takes 8 bytes.
  RegSetValueExA(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(fileClass.c_str()),
                 static_cast<DWORD>(fileClass.size() + 1));
}

ScopedExtensionClass::~ScopedExtensionClass() {
  // A mapping that was there before is left alone.
  if (FCreated) RegDeleteKeyA(HKEY_CLASSES_ROOT, FExtension.c_str());
}

bool ExtensionIsRegistered(const std::string& extension) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, extension.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  const UniqueRegistryKey key(opened);
  return true;
}

}  // namespace zarn::wintest
