#pragma once

#include <functional>
#include <string>

#include "ui/framework/window.h"

namespace zarn {

// The system's drop-down list: one choice among fixed texts.
class TComboBox : public TWindow {
 public:
  // The height is that of the open list; the closed box takes the font's.
  void Create(const TCreateArgs& args);
  void AddItem(const std::wstring& text);
  // The chosen item's index; -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);

  // After the user chose another item.
  std::function<void(TComboBox& sender)> OnChange;

 protected:
  bool OnReflectedCommand(WORD code) override;
};

}  // namespace zarn
