#pragma once

#include <windows.h>

#include <string>

namespace zarn {

// The system's file-open dialog. Filter is "name|pattern|name|pattern"; the
// default extension is added to a typed name without one.
class TOpenDialog {
 public:
  std::wstring Filter;
  int FilterIndex = 1;
  std::wstring DefaultExt;
  // OFN_ flags beside those every dialog gets (explorer look, no change of
  // the process's current directory).
  DWORD Options = 0;

  // Shows the dialog owned by owner; false when the user cancels.
  bool Execute(HWND owner);
  // The chosen file, in the ANSI code page.
  std::string FileName() const;
  // The chosen file as the user chose it.
  const std::wstring& WideFileName() const { return FFileName; }

 private:
  std::wstring FFileName;
};

}  // namespace zarn
