/*
 * Creates a 32-bit masked image list and, on destruction, notifies its users while the handle is
 * still valid.
 */
#include "ui/framework/image_list.h"

#include "platform/win32_error.h"

namespace zarn {

TImageList::TImageList(int width, int height)
    : FHandle(ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 0, 4)) {
  if (!FHandle) RaiseLastError("ImageList_Create");
}

TImageList::~TImageList() {
  SendFreeNotifications();
  ImageList_Destroy(FHandle);
}

}  // namespace zarn
