/*
 * Paints the part of the client area that needs it into a bitmap and copies the result to the
 * window in one step. PaintClient sets up the buffer and lends it to FCanvas, then PaintCells
 * walks the visible rows and columns, works out each cell's state and colours, and calls DrawCell.
 * The borders, focus rectangle and grid lines follow DrawCell, so custom drawing inside the cell
 * does not cover them.
 */
#include "platform/win32_error.h"
#include "ui/framework/string_grid.h"

namespace zarn {

// GetUpdateRect finds nothing once WM_PAINT has validated the window, which clears the flag. A
// print request leaves a pending update region, and so the flag, in place.
bool TStringGrid::OnPaint(HDC dc, const RECT& updateRect) {
  // WM_PRINTCLIENT paints too, but only WM_PAINT leaves the window valid.
  FWholeInvalid = FWholeInvalid && GetUpdateRect(Handle(), nullptr, FALSE);
  PaintClient(dc, updateRect);
  return true;
}

// Every pixel is painted from the memory DC: erasing first would flicker.
bool TStringGrid::OnEraseBackground(HDC /*dc*/) { return true; }

void TStringGrid::PaintClient(HDC target, const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  TWindowDC screen(nullptr);
  // Made from the screen's DC because a new memory DC holds a monochrome bitmap. Declared before
  // the buffer and the selection, it is destroyed after both.
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Handle(), width, height));
  if (!bitmap) RaiseLastError("CreateCompatibleBitmap");
  TMemoryDC buffer(screen.Handle());
  TSelectObject selected(buffer.Handle(), bitmap.Get());
  // Lets all drawing use client coordinates: for an area starting at 100, 48, that client point
  // lands on the bitmap's pixel 0, 0. The copy below reads with the same shift.
  SetViewportOrgEx(buffer.Handle(), -area.left, -area.top, nullptr);
  {
    TCanvasAttachment attached(FCanvas, buffer.Handle());
    // Covers the space beyond the last row and column, which no cell paints.
    FCanvas.FillSolid(area, FColor);
    PaintCells(area);
  }
  BitBlt(target, area.left, area.top, width, height, buffer.Handle(), area.left, area.top, SRCCOPY);
}

void TStringGrid::PaintCells(const RECT& area) {
  // False while the in-place editor has the focus, as it is a window of its own.
  const bool focused = GetFocus() == Handle();
  const TGridRect selection = Selection();
  const COLORREF fixedLine = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF line = GetSysColor(COLOR_BTNFACE);
  const TGridAxis colAxis = ColAxis();
  const TGridAxis rowAxis = RowAxis();
  const std::vector<TGridAxis::TSpan> cols = colAxis.VisibleSpans();
  for (const TGridAxis::TSpan& rowSpan : rowAxis.VisibleSpans()) {
    const int row = rowSpan.index;
    const int bottomLine = rowAxis.LineWidth(row);
    for (const TGridAxis::TSpan& colSpan : cols) {
      const int col = colSpan.index;
      const int rightLine = colAxis.LineWidth(col);
      // Includes the grid lines, so an area that touches only a line still gets it repainted.
      const RECT outer{colSpan.start, rowSpan.start, colSpan.end + rightLine, rowSpan.end + bottomLine};
      RECT visible{};
      if (!IntersectRect(&visible, &outer, &area)) continue;
      const RECT cell{colSpan.start, rowSpan.start, colSpan.end, rowSpan.end};

      TGridDrawState state = 0;
      if (col < FFixedCols || row < FFixedRows) {
        // Fixed cells get this flag alone, never the selected or focused one.
        state = gdFixed;
      } else {
        if (selection.Contains(col, row)) state |= gdSelected;
        if (focused && col == FCol && row == FRow) state |= gdFocused;
      }
      const bool fixed = (state & gdFixed) != 0;
      // The focused cell keeps plain colours within a selection unless goDrawFocusSelected is set;
      // without the focus it is highlighted like the rest.
      const bool highlighted = (state & gdSelected) &&
                               (!(state & gdFocused) || FOptions.Contains(goDrawFocusSelected));
      if (FDefaultDrawing) {
        if (fixed) {
          FCanvas.SetBrushColor(FFixedColor);
          FCanvas.SetFontColor(GetSysColor(COLOR_BTNTEXT));
        } else if (highlighted) {
          FCanvas.SetBrushColor(GetSysColor(COLOR_HIGHLIGHT));
          FCanvas.SetFontColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
          FCanvas.SetBrushColor(FColor);
          FCanvas.SetFontColor(GetSysColor(COLOR_WINDOWTEXT));
        }
        FCanvas.FillRect(cell);
      }
      DrawCell(col, row, cell, state);
      if (FDefaultDrawing && fixed) {
        RECT edge = cell;
        DrawEdge(FCanvas.Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
      }
      if (FDefaultDrawing && (state & gdFocused) && !FEditorMode) FCanvas.DrawFocusRect(cell);

      const COLORREF lineColor = fixed ? fixedLine : line;
      if (rightLine) {
        FCanvas.FillSolid({cell.right, cell.top, outer.right, outer.bottom}, lineColor);
      }
      if (bottomLine) {
        FCanvas.FillSolid({cell.left, cell.bottom, outer.right, outer.bottom}, lineColor);
      }
    }
  }
}

// The text relies on the colours PaintCells has just set, and starts 2 pixels in: a cell at 65, 25
// has it at 67, 27. OnDrawCell comes last, so it can draw over the text, and it is raised with
// default drawing off as well.
void TStringGrid::DrawCell(int col, int row, const RECT& rect, TGridDrawState state) {
  if (FDefaultDrawing) FCanvas.TextRect(rect, rect.left + 2, rect.top + 2, Cells(col, row));
  if (OnDrawCell) OnDrawCell(*this, col, row, rect, state);
}

}  // namespace zarn
