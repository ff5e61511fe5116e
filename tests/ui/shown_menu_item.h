#pragma once

#include <windows.h>

#include <string>

namespace zarn::uitest {

// What a menu shows for the item at a position: its text, state and type.
struct TShownItem {
  std::wstring text;
  UINT state = 0;
  UINT type = 0;
};

inline TShownItem Shown(HMENU menu, UINT position) {
  wchar_t text[256] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
  info.dwTypeData = text;
  info.cch = 255;
  GetMenuItemInfoW(menu, position, TRUE, &info);
  return {text, info.fState, info.fType};
}

}  // namespace zarn::uitest
