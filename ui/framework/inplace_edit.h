#pragma once

#include <windows.h>

#include <string>

#include "ui/framework/window.h"

namespace zarn {

class TStringGrid;

// The grid's in-place editor: an EDIT child over the current cell. Its
// changes go to the grid's SetEditText; the keys that move between cells,
// and every typed character, go to the grid first.
class TInplaceEdit : public TWindow {
 public:
  explicit TInplaceEdit(TStringGrid& grid);

  // Shows the editor over bounds with text selected, creating it on first use.
  void Show(const RECT& bounds, const std::string& text, HFONT font);
  void Hide();
  std::string CellText() const;
  // Replaces the text as typed: the grid hears of the change.
  void SetText(const std::string& text);
  void SetFont(HFONT font);

 protected:
  bool OnGetDlgCode(LRESULT& code) override;
  bool OnKeyDown(WORD key, TShiftState shift) override;
  bool OnChar(wchar_t& key) override;
  bool OnReflectedCommand(WORD code) override;

 private:
  TStringGrid& FGrid;
  // Set while the grid fills the editor, whose EN_CHANGE is then no edit.
  bool FLoading = false;
};

}  // namespace zarn
