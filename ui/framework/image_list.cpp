#include "ui/framework/image_list.h"

#include "engine/errors.h"
#include "platform/ansi_text.h"

namespace zarn {

TImageList::TImageList(int width, int height)
    : FHandle(ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 0, 4)) {
  if (!FHandle) throw Exception(SystemErrorText(GetLastError()));
}

TImageList::~TImageList() {
  SendFreeNotifications();
  ImageList_Destroy(FHandle);
}

}  // namespace zarn
