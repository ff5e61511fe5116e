#pragma once

#include <functional>

#include "ui/framework/window.h"

namespace zarn {

// The system's check box, which switches itself on a click, Space or its
// mnemonic, and takes the keyboard focus as dialog controls do.
class TCheckBox : public TWindow {
 public:
  void Create(const TCreateArgs& args);
  bool Checked() const;
  void SetChecked(bool checked);

  // After the user switched it.
  std::function<void(TCheckBox& sender)> OnClick;

 protected:
  bool OnReflectedCommand(WORD code) override;
};

}  // namespace zarn
