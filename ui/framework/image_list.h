#pragma once

#include <windows.h>

#include <commctrl.h>

#include "ui/framework/free_notification.h"

namespace zarn {

// Owns a list of same-sized pictures; components that refer to it hear of
// its destruction.
class TImageList : public TFreeNotifier {
 public:
  TImageList(int width, int height);
  ~TImageList();

  HIMAGELIST Handle() const { return FHandle; }

 private:
  HIMAGELIST FHandle = nullptr;
};

}  // namespace zarn
