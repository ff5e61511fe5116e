#pragma once

#include <windows.h>

#include <string>

#include "ui/framework/window.h"

namespace zarn {

// A static text on one line that takes the size of its text in its font
// each time the label is made or its font or caption is set through it:
// a size given for 96 DPI would cut the text at another DPI.
class TLabel : public TWindow {
 public:
  // Only the position of the bounds is kept.
  void Create(const TCreateArgs& args);
  std::wstring Caption() const;
  void SetCaption(const std::wstring& caption);
  void SetFont(HFONT font);

 private:
  void FitToText();
};

}  // namespace zarn
