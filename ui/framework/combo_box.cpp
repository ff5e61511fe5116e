/*
 * Wraps a COMBOBOX control that holds the items and the selection itself; a reflected
 * CBN_SELCHANGE becomes a call of OnChange.
 */
#include "ui/framework/combo_box.h"

namespace zarn {

void TComboBox::Create(const TCreateArgs& args) {
  TCreateArgs own = args;
  if (!own.style) own.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  CreateSubclassed(L"COMBOBOX", own);
}

void TComboBox::AddItem(const std::wstring& text) {
  SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int TComboBox::ItemIndex() const {
  return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

// An index of -1 clears the selection. The control sends no CBN_SELCHANGE for this message, so
// OnChange stays silent.
void TComboBox::SetItemIndex(int index) { SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

bool TComboBox::OnReflectedCommand(WORD code) {
  if (code != CBN_SELCHANGE) return false;
  if (auto handler = OnChange) handler(*this);
  return true;
}

}  // namespace zarn
