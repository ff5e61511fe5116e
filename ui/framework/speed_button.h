#pragma once

#include <string>

#include "ui/framework/action.h"
#include "ui/framework/window.h"

namespace zarn {

// A push button that shows an action's caption and enabled state and runs
// the action when clicked. Like a toolbar button it never takes the keyboard
// focus: a click leaves the focus where it was, so a later Space or Enter
// goes to that control and does not press the button again.
class TSpeedButton : public TWindow, public IActionClient {
 public:
  explicit TSpeedButton(TAction& action);
  ~TSpeedButton() override;
  void Create(const TCreateArgs& args);
  std::wstring Caption() const;
  void ActionChanged(const TAction& action) override;

 protected:
  // The system button takes the focus on a press: the left button's press
  // is tracked here and never reaches it.
  bool OnMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  bool OnDoubleClick(TMouseButton button, TShiftState shift, int x, int y) override;
  bool OnMouseMove(TShiftState shift, int x, int y) override;
  bool OnMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool OnCaptureLost(HWND newCapture) override;
  bool OnReflectedCommand(WORD code) override;

 private:
  void Press();
  void Track(POINT point);
  void Release(POINT point);
  void ShowPushed(bool pushed);
  bool Contains(POINT point) const;

  TAction& FAction;
  bool FTracking = false;
};

}  // namespace zarn
