#include "ui/framework/label.h"

namespace zarn {

void TLabel::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | SS_LEFT;
  CreateSubclassed(L"STATIC", own);
}

std::wstring TLabel::Caption() const {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace zarn
