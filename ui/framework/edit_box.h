#pragma once

#include <functional>
#include <string>

#include "ui/framework/window.h"

namespace zarn {

// The system's edit box: one line that scrolls sideways by default, or what
// the creation style asks for (several lines, read-only).
class TEditBox : public TWindow {
 public:
  void Create(const TCreateArgs& args);
  void SetText(const std::wstring& text);

  // After every change of the text, by the user or by SetText.
  std::function<void(TEditBox& sender)> OnChange;

 protected:
  bool OnReflectedCommand(WORD code) override;
};

}  // namespace zarn
