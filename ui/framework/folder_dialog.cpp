/*
 * Shows the shell's folder browser, starting at Folder, and stores the choice back there. Folder
 * is written only on success, so a cancelled dialog leaves it as it was.
 */
#include "ui/framework/folder_dialog.h"

#include <objbase.h>
#include <shlobj.h>

namespace zarn {

namespace {

// The resizable browser needs COM (OLE) on this thread while it is shown.
class TOleScope {
 public:
  TOleScope() : FInitialized(SUCCEEDED(OleInitialize(nullptr))) {}
  ~TOleScope() {
    // Each successful OleInitialize, even on a thread already initialized, needs one matching
    // OleUninitialize; a failed one must have none.
    if (FInitialized) OleUninitialize();
  }
  TOleScope(const TOleScope&) = delete;
  TOleScope& operator=(const TOleScope&) = delete;

 private:
  bool FInitialized;
};

// A Win32 callback: nothing in it throws.
int CALLBACK SelectInitialFolder(HWND dialog, UINT message, LPARAM /*lParam*/, LPARAM data) noexcept {
  const auto* folder = reinterpret_cast<const std::wstring*>(data);
  // The selection can be set only once the dialog has been built, which this message reports.
  if (message == BFFM_INITIALIZED && !folder->empty()) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder->c_str()));
  }
  return 0;
}

}  // namespace

bool TFolderDialog::Execute(HWND owner) {
  const TOleScope ole;
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = Title.empty() ? nullptr : Title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  info.lpfn = &SelectInitialFolder;
  info.lParam = reinterpret_cast<LPARAM>(&Folder);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return false;
  wchar_t path[MAX_PATH] = L"";
  const bool isFolder = SHGetPathFromIDListW(chosen, path) != FALSE;
  // The shell allocated the item list and the caller must free it, so this comes before either
  // return.
  CoTaskMemFree(chosen);
  if (!isFolder) return false;
  Folder = path;
  return true;
}

}  // namespace zarn
