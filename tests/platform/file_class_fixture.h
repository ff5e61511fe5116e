#pragma once

#include <string>

namespace zarn::wintest {

// Maps an extension to a file class under HKEY_CLASSES_ROOT while it lives,
// when the system maps it to nothing. Windows maps ".txt" and ".htm" out of
// the box; Debian's Wine prefix has the classes "txtfile" and "htmlfile" but
// maps no extension to them.
class ScopedExtensionClass {
 public:
  ScopedExtensionClass(const std::string& extension, const std::string& fileClass);
  ~ScopedExtensionClass();
  ScopedExtensionClass(const ScopedExtensionClass&) = delete;
  ScopedExtensionClass& operator=(const ScopedExtensionClass&) = delete;

 private:
  std::string FExtension;
  bool FCreated = false;
};

// Whether HKEY_CLASSES_ROOT knows the extension (".xyz").
bool ExtensionIsRegistered(const std::string& extension);

}  // namespace zarn::wintest
