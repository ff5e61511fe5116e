#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>

namespace zarn {

// The system's file-open dialog. Filter is "name|pattern|name|pattern"; the
// default extension is added to a typed name without one.
class TOpenDialog {
 public:
  virtual ~TOpenDialog() = default;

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

 protected:
  // The system's dialog for info; false when the user cancels.
  virtual bool Run(OPENFILENAMEW& info);

 private:
  std::wstring FFileName;
};

// The system's file-save dialog: the same, for a file's new name. With
// OFN_OVERWRITEPROMPT it asks before it gives the name of an existing file.
class TSaveDialog : public TOpenDialog {
 protected:
  bool Run(OPENFILENAMEW& info) override;
};

}  // namespace zarn
