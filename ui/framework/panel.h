#pragma once

#include "ui/framework/window.h"

namespace zarn {

// A plain container in the button-face colour with a lowered outer bevel.
class TPanel : public TWindow {
 public:
  void Create(const TCreateArgs& args);

 protected:
  bool OnPaint(HDC dc, const RECT& updateRect) override;
};

}  // namespace zarn
