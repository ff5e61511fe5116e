/*
 * Runs the system's open or save box and keeps the path it returns. Execute fills the structure
 * the box reads from the public settings, and the virtual Run picks the box. After a cancel the
 * previous path and filter index remain.
 */
#include "ui/framework/open_dialog.h"

#include <commdlg.h>

#include <vector>

#include "platform/ansi_text.h"

namespace zarn {

bool TOpenDialog::Execute(HWND owner) {
  std::wstring filter = Filter;
  for (wchar_t& c : filter) {
    if (c == L'|') c = L'\0';
  }
  // The box reads null-terminated strings up to an empty one: "Text|*.txt" becomes Text, null,
  // *.txt, null, null.
  filter.append(2, L'\0');
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW info{};
  info.lStructSize = sizeof info;
  info.hwndOwner = owner;
  info.lpstrFilter = filter.c_str();
  info.nFilterIndex = static_cast<DWORD>(FilterIndex);
  info.lpstrFile = file.data();
  info.nMaxFile = static_cast<DWORD>(file.size());
  info.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
  info.Flags = Options | OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (!Run(info)) return false;
  FFileName = file.data();
  // Some dialogs leave a typed name without the extension the user meant.
  const size_t name = FFileName.find_last_of(L"\\/:") + 1;
  if (!DefaultExt.empty() && FFileName.find(L'.', name) == std::wstring::npos) {
    FFileName += L"." + DefaultExt;
  }
  FilterIndex = static_cast<int>(info.nFilterIndex);
  return true;
}

bool TOpenDialog::Run(OPENFILENAMEW& info) { return GetOpenFileNameW(&info) != FALSE; }

bool TSaveDialog::Run(OPENFILENAMEW& info) { return GetSaveFileNameW(&info) != FALSE; }

std::string TOpenDialog::FileName() const { return WideToAnsi(FFileName); }

}  // namespace zarn
