#include "ui/framework/modal_form.h"

#include <utility>

#include "platform/application_window.h"

namespace zarn {

TModalForm::~TModalForm() {
  // The form's clean-up needs the whole object: the window goes while it is.
  if (Handle()) EndModal();
}

void TModalForm::ShowModal(HWND owner) {
  FOwner = owner;
  FOwnerFocus = GetFocus();
  FPreviousApplicationWindow = ApplicationWindow();
  SetApplicationWindow(Handle());
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
}

void TModalForm::EndModal() {
  // The owner takes input again before the form goes, so that the system
  // activates it rather than some other program's window.
  const HWND owner = FOwner;
  const HWND ownerFocus = FOwnerFocus;
  ReleaseOwner();
  if (Handle()) DestroyWindow(Handle());
  // A plain window takes the focus itself when it is activated again.
  if (owner && IsWindow(ownerFocus) && IsChild(owner, ownerFocus)) SetFocus(ownerFocus);
}

void TModalForm::ReleaseOwner() noexcept {
  if (!FOwner) return;
  const HWND owner = std::exchange(FOwner, nullptr);
  if (ApplicationWindow() == Handle()) SetApplicationWindow(FPreviousApplicationWindow);
  if (IsWindow(owner)) EnableWindow(owner, TRUE);
}

TWindow::TWindowClass TModalForm::FormWindowClass() const {
  return {.name = L"ZarnDialog", .background = GetSysColorBrush(COLOR_BTNFACE), .extraBytes = DLGWINDOWEXTRA};
}

LRESULT TModalForm::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcW(Handle(), message, wParam, lParam);
}

void TModalForm::FormDestroy() { ReleaseOwner(); }

}  // namespace zarn
