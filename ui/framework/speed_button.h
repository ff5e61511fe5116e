#pragma once

#include <string>

#include "ui/framework/action.h"
#include "ui/framework/window.h"

namespace zarn {

// A push button that shows an action's caption and enabled state and runs
// the action when clicked.
class TSpeedButton : public TWindow, public IActionClient {
 public:
  explicit TSpeedButton(TAction& action);
  ~TSpeedButton() override;
  void Create(const TCreateArgs& args);
  std::wstring Caption() const;
  void ActionChanged(const TAction& action) override;

 protected:
  bool OnReflectedCommand(WORD code) override;

 private:
  TAction& FAction;
};

}  // namespace zarn
