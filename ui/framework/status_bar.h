#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/framework/window.h"

namespace zarn {

// The system's status bar at the bottom of its parent, split into panels of
// given widths, the last of which may be -1: up to the bar's right edge.
// Texts are ANSI, or UTF-16 for a text the code page may not hold.
class TStatusBar : public TWindow {
 public:
  void Create(const TCreateArgs& args);
  void SetPanelWidths(const std::vector<int>& widths);
  int PanelCount() const { return static_cast<int>(FWidths.size()); }
  void SetPanelText(int panel, const std::string& text);
  std::string PanelText(int panel) const;
  void SetPanelWideText(int panel, const std::wstring& text);
  std::wstring PanelWideText(int panel) const;
  // Follows the parent's new size; the bar keeps its own height.
  void ParentResized();
  int Height() const;

 private:
  std::vector<int> FWidths;
};

}  // namespace zarn
