#pragma once

#include <windows.h>

#include <string>

namespace zarn {

// The system's folder browser in its resizable form, with an edit box for a
// typed path.
class TFolderDialog {
 public:
  std::wstring Title;
  // The folder shown selected when the dialog opens, and the chosen one.
  std::wstring Folder;

  // Shows the dialog owned by owner; false when the user cancels or picks
  // something that is no folder of the file system.
  bool Execute(HWND owner);
};

}  // namespace zarn
