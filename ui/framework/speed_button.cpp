#include "ui/framework/speed_button.h"

namespace zarn {

TSpeedButton::TSpeedButton(TAction& action) : FAction(action) {}

TSpeedButton::~TSpeedButton() { FAction.RemoveClient(*this); }

void TSpeedButton::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
  CreateSubclassed(L"BUTTON", own);
  FAction.AddClient(*this);
}

std::wstring TSpeedButton::Caption() const {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
  return text;
}

void TSpeedButton::ActionChanged(const TAction& action) {
  if (!Handle()) return;
  SetWindowTextW(Handle(), action.Caption().c_str());
  EnableWindow(Handle(), action.Enabled());
}

bool TSpeedButton::OnReflectedCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  FAction.Execute();
  return true;
}

}  // namespace zarn
