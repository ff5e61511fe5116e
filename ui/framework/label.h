#pragma once

#include <string>

#include "ui/framework/window.h"

namespace zarn {

// A static text of fixed size whose words wrap at its right edge.
class TLabel : public TWindow {
 public:
  void Create(const TCreateArgs& args);
  std::wstring Caption() const;
  void SetCaption(const std::wstring& caption);
};

}  // namespace zarn
