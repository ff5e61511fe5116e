/*
 * Converts between cells and client pixels and keeps the first scrolled row and column in range.
 * ColAxis and RowAxis build a new TGridAxis on each call from the current sizes, first cell, line
 * options and client size, so a change to any of these shows in the next query. Since the client
 * size also depends on which scroll bars are shown, UpdateScrollBars repeats its work until that
 * size settles.
 */
#include <algorithm>

#include "ui/framework/device_context.h"
#include "ui/framework/string_grid.h"

// Where columns and rows lie in the client area; the walks themselves are
// TGridAxis's, one for each direction.

namespace zarn {

namespace {

// How far from a border the mouse still grabs it for resizing.
constexpr int kSizingMargin = 2;

}  // namespace

// Zero in both directions before the window exists. The client rectangle starts at 0, 0, so its
// right and bottom are the size.
SIZE TStringGrid::ClientSize() const {
  RECT client{};
  if (Handle()) GetClientRect(Handle(), &client);
  return {client.right, client.bottom};
}

TGridAxis TStringGrid::ColAxis() const {
  return TGridAxis(FColWidths, FFixedCols, FLeftCol, FOptions.Contains(goFixedVertLine),
                   FOptions.Contains(goVertLine), ClientSize().cx);
}

TGridAxis TStringGrid::RowAxis() const {
  return TGridAxis(FRowHeights, FFixedRows, FTopRow, FOptions.Contains(goFixedHorzLine),
                   FOptions.Contains(goHorzLine), ClientSize().cy);
}

RECT TStringGrid::CellRect(int col, int row) const {
  if (!HasCell(col, row)) return {};
  int left = 0;
  int top = 0;
  if (!ColAxis().Start(col, left) || !RowAxis().Start(row, top)) return {};
  // A column starting at 65 and 64 wide ends at 129; the grid line after it is left out.
  return {left, top, left + FColWidths[col], top + FRowHeights[row]};
}

TGridCoord TStringGrid::MouseCoord(int x, int y) const {
  const TGridCoord coord{ColAxis().IndexAt(x), RowAxis().IndexAt(y)};
  // Both directions must hit, so a point beside the last column gives -1 for the row too, and
  // callers never see half a cell.
  if (coord.col < 0 || coord.row < 0) return {};
  return coord;
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
  const TGridCoord coord = MouseCoord(x, y);
  col = coord.col;
  row = coord.row;
}

int TStringGrid::VisibleRowCount() const { return RowAxis().VisibleCount(); }

void TStringGrid::ClampFirstCells() {
  // The lower bound is applied last, so the first scrolled row never falls among the fixed ones,
  // even if MaxFirst is smaller.
  FTopRow = std::max(FFixedRows, std::min(FTopRow, RowAxis().MaxFirst()));
  FLeftCol = std::max(FFixedCols, std::min(FLeftCol, ColAxis().MaxFirst()));
}

void TStringGrid::ScrollIntoView(int col, int row) {
  const int top = RowAxis().FirstShowing(row);
  const int left = ColAxis().FirstShowing(col);
  if (top != FTopRow || left != FLeftCol) {
    FTopRow = top;
    FLeftCol = left;
    UpdateScrollBars();
    Invalidate();
  }
}

void TStringGrid::UpdateScrollBars() {
  // Changing a bar can resize the client area and call OnSize, which comes back here; the flag
  // stops that nesting.
  if (!Handle() || FUpdatingScrollBars) return;
  FUpdatingScrollBars = true;
  // Showing or hiding one bar changes the client area and so the other's
  // range: repeat until the size holds.
  for (int pass = 0; pass < 3; ++pass) {
    const SIZE before = ClientSize();
    // Repeated in each pass because the furthest first cell depends on the client size. The limit
    // of three passes ends the loop if the bars keep changing it.
    ClampFirstCells();
    SCROLLINFO info = RowAxis().ScrollInfo();
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    info = ColAxis().ScrollInfo();
    SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
    const SIZE after = ClientSize();
    if (before.cx == after.cx && before.cy == after.cy) break;
  }
  FUpdatingScrollBars = false;
}

void TStringGrid::FitColWidth(int col) {
  if (col < 0 || col >= FColCount) return;
  TWindowDC screen(Handle());
  TCanvasAttachment attached(FCanvas, screen.Handle());
  int widest = 0;
  // Measures hidden rows too, so the cost grows with the row count. Texts 40 and 70 wide with an
  // "X" of 8 give 78, and the column becomes 79.
  for (int row = 0; row < FRowCount; ++row) widest = std::max(widest, ContentWidth(FCanvas, col, row));
  // The grid line right of the cell belongs to its width.
  SetColWidths(col, widest + 1);
}

int TStringGrid::ContentWidth(TCanvas& canvas, int col, int row) {
  const std::string& text = Cells(col, row);
  // An empty cell asks for no margin either, so it never widens the column.
  if (text.empty()) return 0;
  return canvas.TextWidth(text) + canvas.TextWidth("X");
}

int TStringGrid::SizingColAt(int x, int y) const {
  // Column borders can be grabbed only beside the fixed rows; further down the same point belongs
  // to a cell.
  if (y < 0 || y >= RowAxis().FixedExtent()) return -1;
  return ColAxis().BorderAt(x, kSizingMargin);
}

int TStringGrid::SizingRowAt(int x, int y) const {
  if (x < 0 || x >= ColAxis().FixedExtent()) return -1;
  return RowAxis().BorderAt(y, kSizingMargin);
}

}  // namespace zarn
