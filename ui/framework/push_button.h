#pragma once

#include <functional>
#include <string>

#include "ui/framework/window.h"

namespace zarn {

// The system's push button, which takes the keyboard focus as dialog
// buttons do; BS_DEFPUSHBUTTON in the style makes it the default one.
class TPushButton : public TWindow {
 public:
  void Create(const TCreateArgs& args);

  // A click, Space on the focused button, or the dialog manager's Enter or
  // Esc for the button's id.
  std::function<void(TPushButton& sender)> OnClick;

 protected:
  bool OnReflectedCommand(WORD code) override;
};

}  // namespace zarn
