/*
 * Creates a BUTTON control that toggles itself and keeps the checked state, which is read and set
 * by messages.
 */
#include "ui/framework/check_box.h"

namespace zarn {

void TCheckBox::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  CreateSubclassed(L"BUTTON", own);
}

bool TCheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) {
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TCheckBox::OnReflectedCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  // The handler is called through a copy, so it may replace or clear OnClick while it runs.
  if (auto handler = OnClick) handler(*this);
  return true;
}

}  // namespace zarn
