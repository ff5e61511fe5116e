#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace zarn {

enum TGridOption {
  goFixedVertLine,      // lines between fixed columns
  goFixedHorzLine,      // lines between fixed rows
  goVertLine,           // lines between the other columns
  goHorzLine,           // lines between the other rows
  goRangeSelect,        // shift and dragging select a block of cells
  goDrawFocusSelected,  // the focused cell is highlighted like the rest of the selection
  goRowSizing,          // the mouse resizes rows at their border in the fixed columns
  goColSizing,          // the mouse resizes columns at their border in the fixed rows
  goEditing,            // cells can be edited in place
  goRowKeys,            // Home and End go to the first and last row, as in a list
};

// A set of grid options.
class TGridOptions {
 public:
  constexpr TGridOptions() = default;
  constexpr TGridOptions(std::initializer_list<TGridOption> options) {
    for (const TGridOption option : options) FBits |= Bit(option);
  }
  constexpr bool Contains(TGridOption option) const { return (FBits & Bit(option)) != 0; }
  constexpr TGridOptions& Include(TGridOption option) {
    FBits |= Bit(option);
    return *this;
  }
  constexpr TGridOptions& Exclude(TGridOption option) {
    FBits &= ~Bit(option);
    return *this;
  }
  constexpr bool operator==(const TGridOptions&) const = default;

 private:
  static constexpr unsigned Bit(TGridOption option) { return 1u << static_cast<unsigned>(option); }
  unsigned FBits = 0;
};

// How a cell is drawn, as a set of flags.
enum TGridDrawFlag : unsigned {
  gdSelected = 1u << 0,
  gdFocused = 1u << 1,
  gdFixed = 1u << 2,
};
using TGridDrawState = unsigned;

struct TGridCoord {
  int col = -1;
  int row = -1;
  bool operator==(const TGridCoord&) const = default;
};

// A block of cells, both corners included.
struct TGridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const TGridRect&) const = default;
  bool Contains(int col, int row) const {
    return col >= left && col <= right && row >= top && row <= bottom;
  }
};

// One cell: its text (UTF-8, every character) and the object attached to it, not owned.
struct TGridCell {
  std::string text;
  void* object = nullptr;
};
using TGridRowCells = std::vector<TGridCell>;

// Raised before the current cell moves; clearing canSelect keeps it where it is.
struct TSelectCellEvent {
  int col = 0;
  int row = 0;
  bool canSelect = true;
};

}  // namespace zarn
