/*
 * Wraps the system's button and turns its click notification into a call of OnClick.
 */
#include "ui/framework/push_button.h"

namespace zarn {

void TPushButton::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  CreateSubclassed(L"BUTTON", own);
}

bool TPushButton::OnReflectedCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  // The copy lets a handler replace or clear OnClick while it runs.
  if (auto handler = OnClick) handler(*this);
  return true;
}

}  // namespace zarn
