/*
 * Looks up the system's pixel size for the wanted kind of icon and loads the program's icon
 * resource at that size.
 */
#include "ui/framework/program_icon.h"

namespace zarn {

HICON ProgramIcon(TIconSize size) {
  const int width = GetSystemMetrics(size == isBig ? SM_CXICON : SM_CXSMICON);
  const int height = GetSystemMetrics(size == isBig ? SM_CYICON : SM_CYSMICON);
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, width, height, LR_SHARED));
}

}  // namespace zarn
