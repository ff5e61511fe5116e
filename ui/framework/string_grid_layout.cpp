#include <algorithm>

#include "ui/framework/string_grid.h"

// Where columns and rows lie in the client area. Every walk starts at the
// fixed cells or at TopRow/LeftCol and stops at the client's edge, so its
// cost follows the size of the window, not of the grid.

namespace zarn {

namespace {

// How far from a border the mouse still grabs it for resizing.
constexpr int kSizingMargin = 2;

}  // namespace

int TStringGrid::ColLineWidth(int col) const {
  return FOptions.Contains(col < FFixedCols ? goFixedVertLine : goVertLine) ? 1 : 0;
}

int TStringGrid::RowLineWidth(int row) const {
  return FOptions.Contains(row < FFixedRows ? goFixedHorzLine : goHorzLine) ? 1 : 0;
}

SIZE TStringGrid::ClientSize() const {
  RECT client{};
  if (Handle()) GetClientRect(Handle(), &client);
  return {client.right, client.bottom};
}

std::vector<TStringGrid::TSpan> TStringGrid::VisibleCols() const {
  std::vector<TSpan> spans;
  const int limit = ClientSize().cx;
  int x = 0;
  for (int col = 0; col < FFixedCols && x < limit; ++col) {
    spans.push_back({col, x, x + FColWidths[col]});
    x += ColExtent(col);
  }
  for (int col = FLeftCol; col < FColCount && x < limit; ++col) {
    spans.push_back({col, x, x + FColWidths[col]});
    x += ColExtent(col);
  }
  return spans;
}

std::vector<TStringGrid::TSpan> TStringGrid::VisibleRows() const {
  std::vector<TSpan> spans;
  const int limit = ClientSize().cy;
  int y = 0;
  for (int row = 0; row < FFixedRows && y < limit; ++row) {
    spans.push_back({row, y, y + FRowHeights[row]});
    y += RowExtent(row);
  }
  for (int row = FTopRow; row < FRowCount && y < limit; ++row) {
    spans.push_back({row, y, y + FRowHeights[row]});
    y += RowExtent(row);
  }
  return spans;
}

RECT TStringGrid::CellRect(int col, int row) const {
  if (!HasCell(col, row)) return {};
  const SIZE client = ClientSize();
  int left = 0;
  int top = 0;
  if (!ColStart(col, client.cx, left) || !RowStart(row, client.cy, top)) return {};
  return {left, top, left + FColWidths[col], top + FRowHeights[row]};
}

bool TStringGrid::ColStart(int col, int limit, int& start) const {
  if (col >= FFixedCols && col < FLeftCol) return false;
  int x = 0;
  for (int c = 0; c < FFixedCols && x < limit; ++c) {
    if (c == col) {
      start = x;
      return true;
    }
    x += ColExtent(c);
  }
  for (int c = FLeftCol; c <= col && x < limit; ++c) {
    if (c == col) {
      start = x;
      return true;
    }
    x += ColExtent(c);
  }
  return false;
}

bool TStringGrid::RowStart(int row, int limit, int& start) const {
  if (row >= FFixedRows && row < FTopRow) return false;
  int y = 0;
  for (int r = 0; r < FFixedRows && y < limit; ++r) {
    if (r == row) {
      start = y;
      return true;
    }
    y += RowExtent(r);
  }
  for (int r = FTopRow; r <= row && y < limit; ++r) {
    if (r == row) {
      start = y;
      return true;
    }
    y += RowExtent(r);
  }
  return false;
}

TGridCoord TStringGrid::MouseCoord(int x, int y) const {
  if (x < 0 || y < 0) return {};
  TGridCoord coord;
  for (const TSpan& span : VisibleCols()) {
    if (x >= span.start && x < span.start + ColExtent(span.index)) coord.col = span.index;
  }
  for (const TSpan& span : VisibleRows()) {
    if (y >= span.start && y < span.start + RowExtent(span.index)) coord.row = span.index;
  }
  if (coord.col < 0 || coord.row < 0) return {};
  return coord;
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
  const TGridCoord coord = MouseCoord(x, y);
  col = coord.col;
  row = coord.row;
}

int TStringGrid::MaxTopRow() const {
  if (FRowCount <= FFixedRows) return FFixedRows;
  int available = ClientSize().cy;
  for (int row = 0; row < FFixedRows; ++row) available -= RowExtent(row);
  int top = FRowCount - 1;
  int used = RowExtent(top);
  while (top > FFixedRows && used + RowExtent(top - 1) <= available) {
    --top;
    used += RowExtent(top);
  }
  return top;
}

int TStringGrid::MaxLeftCol() const {
  if (FColCount <= FFixedCols) return FFixedCols;
  int available = ClientSize().cx;
  for (int col = 0; col < FFixedCols; ++col) available -= ColExtent(col);
  int left = FColCount - 1;
  int used = ColExtent(left);
  while (left > FFixedCols && used + ColExtent(left - 1) <= available) {
    --left;
    used += ColExtent(left);
  }
  return left;
}

int TStringGrid::VisibleRowCount() const {
  int available = ClientSize().cy;
  for (int row = 0; row < FFixedRows; ++row) available -= RowExtent(row);
  int count = 0;
  for (int row = FTopRow; row < FRowCount; ++row) {
    available -= RowExtent(row);
    if (available < 0) break;
    ++count;
  }
  return count;
}

void TStringGrid::ScrollIntoView(int col, int row) {
  const SIZE client = ClientSize();
  int top = FTopRow;
  if (row >= FFixedRows && row < FRowCount) {
    if (row < FTopRow) {
      top = row;
    } else {
      // The lowest top row that still shows the whole of this row.
      int available = client.cy;
      for (int r = 0; r < FFixedRows; ++r) available -= RowExtent(r);
      top = row;
      int used = RowExtent(row);
      while (top > FTopRow && used + RowExtent(top - 1) <= available) {
        --top;
        used += RowExtent(top);
      }
    }
  }
  int left = FLeftCol;
  if (col >= FFixedCols && col < FColCount) {
    if (col < FLeftCol) {
      left = col;
    } else {
      int available = client.cx;
      for (int c = 0; c < FFixedCols; ++c) available -= ColExtent(c);
      left = col;
      int used = ColExtent(col);
      while (left > FLeftCol && used + ColExtent(left - 1) <= available) {
        --left;
        used += ColExtent(left);
      }
    }
  }
  if (top != FTopRow || left != FLeftCol) {
    FTopRow = top;
    FLeftCol = left;
    UpdateScrollBars();
    Invalidate();
  }
}

void TStringGrid::UpdateScrollBars() {
  if (!Handle() || FUpdatingScrollBars) return;
  FUpdatingScrollBars = true;
  // Showing or hiding one bar changes the client area and so the other's
  // range: repeat until the size holds.
  for (int pass = 0; pass < 3; ++pass) {
    const SIZE before = ClientSize();
    FTopRow = std::max(FFixedRows, std::min(FTopRow, MaxTopRow()));
    FLeftCol = std::max(FFixedCols, std::min(FLeftCol, MaxLeftCol()));
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (FRowCount > FFixedRows) {
      info.nMin = FFixedRows;
      info.nMax = FRowCount - 1;
      info.nPage = static_cast<UINT>(FRowCount - MaxTopRow());
      info.nPos = FTopRow;
    } else {
      info.nMin = info.nMax = info.nPos = 0;
      info.nPage = 1;
    }
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    if (FColCount > FFixedCols) {
      info.nMin = FFixedCols;
      info.nMax = FColCount - 1;
      info.nPage = static_cast<UINT>(FColCount - MaxLeftCol());
      info.nPos = FLeftCol;
    } else {
      info.nMin = info.nMax = info.nPos = 0;
      info.nPage = 1;
    }
    SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
    const SIZE after = ClientSize();
    if (before.cx == after.cx && before.cy == after.cy) break;
  }
  FUpdatingScrollBars = false;
}

int TStringGrid::SizingColAt(int x, int y) const {
  int fixedHeight = 0;
  for (int row = 0; row < FFixedRows; ++row) fixedHeight += RowExtent(row);
  if (y < 0 || y >= fixedHeight) return -1;
  int found = -1;
  for (const TSpan& span : VisibleCols()) {
    if (x >= span.end - kSizingMargin && x <= span.end + kSizingMargin) found = span.index;
  }
  return found;
}

int TStringGrid::SizingRowAt(int x, int y) const {
  int fixedWidth = 0;
  for (int col = 0; col < FFixedCols; ++col) fixedWidth += ColExtent(col);
  if (x < 0 || x >= fixedWidth) return -1;
  int found = -1;
  for (const TSpan& span : VisibleRows()) {
    if (y >= span.end - kSizingMargin && y <= span.end + kSizingMargin) found = span.index;
  }
  return found;
}

}  // namespace zarn
