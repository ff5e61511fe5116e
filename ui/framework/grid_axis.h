#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace zarn {

// One direction of a grid's layout: columns across or rows down. The grid
// builds one for each direction from its current state, so every walk below
// is written once and serves both. Walks start at the fixed cells or at the
// first scrolled cell and stop at the client's edge: their cost follows the
// size of the window, not of the grid.
class TGridAxis {
 public:
  // One visible column or row: its index and its extent in client coordinates.
  struct TSpan {
    int index;
    int start;
    int end;  // the cell's end; its grid line follows
  };

  // sizes: every cell's width or height; fixedCount leading cells stay put;
  // first: the first scrolled cell shown (LeftCol or TopRow); lines: whether
  // fixed and normal cells are followed by a one-pixel grid line; limit: the
  // client's width or height.
  TGridAxis(const std::vector<int>& sizes, int fixedCount, int first, bool fixedLines, bool lines,
            int limit);

  int Count() const { return static_cast<int>(FSizes.size()); }
  int LineWidth(int index) const { return (index < FFixedCount ? FFixedLines : FLines) ? 1 : 0; }
  int Extent(int index) const { return FSizes[static_cast<size_t>(index)] + LineWidth(index); }
  // Room taken by the fixed cells, lines included.
  int FixedExtent() const;

  std::vector<TSpan> VisibleSpans() const;
  // Where a visible cell starts; false when it is out of view.
  bool Start(int index, int& start) const;
  // The cell under a client position, lines included; -1 outside every cell.
  int IndexAt(int pos) const;
  // The cell whose end lies within margin of pos, else -1: a border the
  // mouse can grab for resizing.
  int BorderAt(int pos, int margin) const;

  // The last first cell that still fills the client area.
  int MaxFirst() const;
  // The first cell to show so that index is wholly in view, moving as little
  // as possible from the current first cell.
  int FirstShowing(int index) const;
  // Scrolled cells wholly visible from the first one on.
  int VisibleCount() const;
  // The scroll bar's range, page and position for this axis.
  SCROLLINFO ScrollInfo() const;

 private:
  const std::vector<int>& FSizes;
  int FFixedCount;
  int FFirst;
  bool FFixedLines;
  bool FLines;
  int FLimit;
};

}  // namespace zarn
