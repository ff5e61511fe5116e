/*
 * Runs the edit control that a grid lays over a cell. Show creates the control once and afterwards
 * refills and moves it; Hide only makes it invisible, so it can be used again. Change and focus
 * notifications come back through OnReflectedCommand and are passed to the grid, as are navigation
 * keys and typed characters.
 */
#include "ui/framework/inplace_edit.h"

#include "platform/ansi_text.h"
#include "ui/framework/string_grid.h"

namespace zarn {

TInplaceEdit::TInplaceEdit(TStringGrid& grid) : FGrid(grid) {}

void TInplaceEdit::Show(const RECT& bounds, const std::string& text, HFONT font) {
  if (!Handle()) {
    TCreateArgs args;
    args.parent = FGrid.Handle();
    args.style = WS_CHILD | ES_AUTOHSCROLL | ES_LEFT;
    args.x = args.y = args.width = args.height = 0;
    CreateSubclassed(L"EDIT", args);
  }
  SetFont(font);
  FLoading = true;
  // The control sends EN_CHANGE before this call returns, so a flag set just around it is enough.
  SetWindowTextW(Handle(), WideOfTaskText(text).c_str());
  FLoading = false;
  // Created hidden and without size, the control appears only now that its text, font and place
  // are right.
  SetWindowPos(Handle(), HWND_TOP, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_SHOWWINDOW);
  SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TInplaceEdit::Hide() {
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
}

std::string TInplaceEdit::CellText() const { return TaskTextOfWide(Text()); }

void TInplaceEdit::SetText(const std::string& text) {
  if (!Handle()) return;
  SetWindowTextW(Handle(), WideOfTaskText(text).c_str());
  // Setting the text puts the caret at the start; it moves to the end so that typing continues
  // there.
  const int end = GetWindowTextLengthW(Handle());
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(end), end);
}

void TInplaceEdit::SetFont(HFONT font) {
  if (Handle()) SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

bool TInplaceEdit::OnReflectedCommand(WORD code) {
  switch (code) {
    case EN_CHANGE:
      if (!FLoading) FGrid.EditorChanged();
      return true;
    case EN_KILLFOCUS:
      // Focus has gone elsewhere already: the edit ends without taking it back.
      FGrid.HideEditor(false);
      return true;
    default:
      return false;
  }
}

bool TInplaceEdit::OnGetDlgCode(LRESULT& code) {
  // Added to the flags already in code, this keeps a dialog manager from taking Tab, Enter and
  // Escape.
  code |= DLGC_WANTALLKEYS;
  return true;
}

bool TInplaceEdit::OnKeyDown(WORD key, TShiftState shift) {
  // Keys that leave the cell belong to the grid.
  if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
      ((key == VK_HOME || key == VK_END) && (shift & ssCtrl))) {
    FGrid.KeyDown(key, shift);
    return true;
  }
  return false;
}

bool TInplaceEdit::OnChar(wchar_t& key) {
  // A key that is 0 after this call counts as used up.
  FGrid.KeyPress(key);
  // Enter, Tab and Escape would only beep in a single-line edit.
  return key == 0 || key == L'\r' || key == L'\t' || key == 0x1B;
}

}  // namespace zarn
