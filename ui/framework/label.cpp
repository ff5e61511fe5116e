#include "ui/framework/label.h"

namespace zarn {

void TLabel::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | SS_LEFT;
  CreateSubclassed(L"STATIC", own);
}

std::wstring TLabel::Caption() const { return Text(); }

void TLabel::SetCaption(const std::wstring& caption) { SetWindowTextW(Handle(), caption.c_str()); }

}  // namespace zarn
