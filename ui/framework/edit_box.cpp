/*
 * Creates an EDIT control, filling in a default style or border only where the caller left it
 * zero, and passes EN_CHANGE on to OnChange.
 */
#include "ui/framework/edit_box.h"

namespace zarn {

void TEditBox::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  if (!own.exStyle) own.exStyle = WS_EX_CLIENTEDGE;
  CreateSubclassed(L"EDIT", own);
}

void TEditBox::SetText(const std::wstring& text) { SetWindowTextW(Handle(), text.c_str()); }

bool TEditBox::OnReflectedCommand(WORD code) {
  if (code != EN_CHANGE) return false;
  if (auto handler = OnChange) handler(*this);
  return true;
}

}  // namespace zarn
