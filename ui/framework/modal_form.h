#pragma once

#include <windows.h>

#include "ui/framework/form.h"

namespace zarn {

// A dialog window over an owner form: the owner takes no input while it is
// shown, and error boxes are owned by it meanwhile. The program's message
// loop gives it the dialog manager's keys (Tab, Enter for the default button
// IDOK, Esc and the close box for IDCANCEL, a label's mnemonic for the box
// after it), and the dialog manager's default procedure keeps the focus
// across activations. Shown, it returns at once: the loop runs it.
class TModalForm : public TForm {
 public:
  ~TModalForm() override;

  // Shows the created form over owner, which is disabled until EndModal.
  void ShowModal(HWND owner);
  // Gives the owner back its input, its focused control and the error
  // boxes, then destroys the window; the owner comes to the front again.
  void EndModal();
  bool Showing() const { return FOwner != nullptr; }

 protected:
  TWindowClass FormWindowClass() const override;
  bool DialogKeys() const override { return true; }
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Destroyed with its owner, the form lets the owner go as EndModal does.
  void FormDestroy() override;

 private:
  void ReleaseOwner() noexcept;

  HWND FOwner = nullptr;
  HWND FOwnerFocus = nullptr;
  HWND FPreviousApplicationWindow = nullptr;
};

}  // namespace zarn
