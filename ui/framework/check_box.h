#pragma once

#include <functional>

#include "ui/framework/window.h"

namespace zarn {

// The system's check box: its caption beside a box that a click or Space
// checks and clears.
class TCheckBox : public TWindow {
 public:
  void Create(const TCreateArgs& args);
  bool Checked() const;
  void SetChecked(bool checked);

  // After the user checked or cleared it.
  std::function<void(TCheckBox& sender)> OnClick;

 protected:
  bool OnReflectedCommand(WORD code) override;
};

}  // namespace zarn
