/*
 * Holds a grid of text cells, each with an object pointer, along with its shape, current cell,
 * selection and scroll position. A change of shape updates the counts and the per-column or
 * per-row vectors together, then calls Changed, which brings positions back into bounds before the
 * scroll bars and the picture are renewed. A row's cell vector may be shorter than the column
 * count. Reading a cell outside the grid gives empty text or a null object, while writing one
 * throws.
 */
#include "ui/framework/string_grid.h"

#include <algorithm>

#include "ui/framework/inplace_edit.h"

namespace zarn {

namespace {

const wchar_t kClassName[] = L"ZarnStringGrid";

// Cells returns a reference, so a missing cell needs a string that outlives the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

// The vectors take their sizes and values from the initial counts and default sizes, so those
// members have to be declared before them.
TStringGrid::TStringGrid()
    : FColWidths(static_cast<size_t>(FColCount), FDefaultColWidth),
      FRowHeights(static_cast<size_t>(FRowCount), FDefaultRowHeight),
      FTabStops(static_cast<size_t>(FColCount), 1),
      FRows(static_cast<size_t>(FRowCount)),
      FFixedColor(GetSysColor(COLOR_BTNFACE)),
      FColor(GetSysColor(COLOR_WINDOW)),
      FEditor(std::make_unique<TInplaceEdit>(*this)) {
  FCanvas.Attach(FMeasureDC.Handle());
}

TStringGrid::~TStringGrid() {
  // The window goes while every member still exists; the editor's window
  // goes with it, as a child.
  FEditorMode = false;
  DestroyHandle();
}

void TStringGrid::Create(const TCreateArgs& args) {
  // Without CS_DBLCLKS the system would send the window no double-click messages.
  RegisterWindowClass({.name = kClassName, .style = CS_DBLCLKS});
  TCreateArgs own = args;
  if (own.style == 0) own.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL;
  CreateHandle(kClassName, own);
  UpdateScrollBars();
}

// --- Cells ---

bool TStringGrid::HasCell(int col, int row) const {
  return col >= 0 && col < FColCount && row >= 0 && row < FRowCount;
}

void TStringGrid::CheckCell(int col, int row) const {
  if (!HasCell(col, row)) throw EInvalidGridOperation("Grid index out of range");
}

const std::string& TStringGrid::Cells(int col, int row) const {
  if (!HasCell(col, row)) return EmptyText();
  const TGridRowCells& cells = FRows[static_cast<size_t>(row)];
  // Cells past the end of a short row read as empty.
  return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)].text : EmptyText();
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
  CheckCell(col, row);
  TGridRowCells& cells = FRows[static_cast<size_t>(row)];
  // A row gets storage at the first write that needs it: in a grid of 5 columns, text for column 2
  // of an empty row makes five cells. Empty text for a missing cell changes nothing, so the row
  // stays short.
  if (cells.size() <= static_cast<size_t>(col)) {
    if (text.empty()) return;
    cells.resize(static_cast<size_t>(FColCount));
  }
  std::string& cell = cells[static_cast<size_t>(col)].text;
  if (cell == text) return;
  cell = text;
  InvalidateCell(col, row);
}

void* TStringGrid::Objects(int col, int row) const {
  if (!HasCell(col, row)) return nullptr;
  const TGridRowCells& cells = FRows[static_cast<size_t>(row)];
  return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)].object : nullptr;
}

void TStringGrid::SetObjects(int col, int row, void* object) {
  CheckCell(col, row);
  TGridRowCells& cells = FRows[static_cast<size_t>(row)];
  if (cells.size() <= static_cast<size_t>(col)) {
    if (!object) return;
    cells.resize(static_cast<size_t>(FColCount));
  }
  // Unlike a changed text, a changed object asks for no repaint.
  cells[static_cast<size_t>(col)].object = object;
}

TGridRowCells TStringGrid::RowCells(int row) const {
  CheckCell(0, row);
  TGridRowCells cells = FRows[static_cast<size_t>(row)];
  // The copy is padded so that the caller can index it by any column; the stored row stays as
  // short as it was.
  cells.resize(static_cast<size_t>(FColCount));
  return cells;
}

TGridRowCells TStringGrid::ExtractRowCells(int row) {
  CheckCell(0, row);
  TGridRowCells cells = std::move(FRows[static_cast<size_t>(row)]);
  // A moved-from vector has unspecified contents; clearing it makes the row surely empty.
  FRows[static_cast<size_t>(row)].clear();
  cells.resize(static_cast<size_t>(FColCount));
  Invalidate();
  return cells;
}

void TStringGrid::SetRowCells(int row, TGridRowCells cells) {
  CheckCell(0, row);
  // The row is brought to the column count either way: six cells given to a grid of four columns
  // lose the last two, and two cells gain two empty ones.
  cells.resize(static_cast<size_t>(FColCount));
  FRows[static_cast<size_t>(row)] = std::move(cells);
  Invalidate();
}

// --- Shape ---

void TStringGrid::SetColCount(int count) {
  count = std::max(count, 1);
  if (count == FColCount) return;
  // The editor is hidden while the old shape still holds, so the cell it edits is still in the
  // grid.
  HideEditor(true);
  FColCount = count;
  FColWidths.resize(static_cast<size_t>(count), FDefaultColWidth);
  FTabStops.resize(static_cast<size_t>(count), 1);
  for (TGridRowCells& cells : FRows) {
    // Longer rows are cut so that widening the grid later does not bring old cells back. Shorter
    // ones can stay, since readers allow for them.
    if (cells.size() > static_cast<size_t>(count)) cells.resize(static_cast<size_t>(count));
  }
  FFixedCols = std::min(FFixedCols, count);
  Changed();
}

void TStringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == FRowCount) return;
  HideEditor(true);
  FRowCount = count;
  FRowHeights.resize(static_cast<size_t>(count), FDefaultRowHeight);
  FRows.resize(static_cast<size_t>(count));
  // The fixed rows may fill the grid but not exceed it.
  FFixedRows = std::min(FFixedRows, count);
  Changed();
}

void TStringGrid::SetFixedCols(int count) {
  if (count < 0 || count > FColCount) throw EInvalidGridOperation("Fixed column count out of range");
  if (count == FFixedCols) return;
  HideEditor(true);
  FFixedCols = count;
  Changed();
}

void TStringGrid::SetFixedRows(int count) {
  if (count < 0 || count > FRowCount) throw EInvalidGridOperation("Fixed row count out of range");
  if (count == FFixedRows) return;
  HideEditor(true);
  FFixedRows = count;
  Changed();
}

int TStringGrid::ColWidths(int col) const {
  // SetRowCount and DeleteRow keep at least one row, so row 0 stands in for any row and only col
  // is really tested.
  CheckCell(col, 0);
  return FColWidths[static_cast<size_t>(col)];
}

void TStringGrid::SetColWidths(int col, int width) {
  CheckCell(col, 0);
  width = std::max(width, 0);
  if (FColWidths[static_cast<size_t>(col)] == width) return;
  FColWidths[static_cast<size_t>(col)] = width;
  Changed();
}

int TStringGrid::RowHeights(int row) const {
  CheckCell(0, row);
  return FRowHeights[static_cast<size_t>(row)];
}

void TStringGrid::SetRowHeights(int row, int height) {
  CheckCell(0, row);
  height = std::max(height, 0);
  if (FRowHeights[static_cast<size_t>(row)] == height) return;
  FRowHeights[static_cast<size_t>(row)] = height;
  Changed();
}

void TStringGrid::SetDefaultColWidth(int width) {
  FDefaultColWidth = std::max(width, 0);
  // This also overwrites widths set for single columns.
  std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
  Changed();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  FDefaultRowHeight = std::max(height, 0);
  std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
  Changed();
}

void TStringGrid::SetOptions(TGridOptions options) {
  if (options == FOptions) return;
  FOptions = options;
  if (!FOptions.Contains(goEditing)) HideEditor(true);
  // Without range selection the selection shrinks to the current cell.
  if (!FOptions.Contains(goRangeSelect)) FAnchor = {FCol, FRow};
  Changed();
}

bool TStringGrid::TabStops(int col) const {
  CheckCell(col, 0);
  return FTabStops[static_cast<size_t>(col)] != 0;
}

void TStringGrid::SetTabStops(int col, bool tabStop) {
  CheckCell(col, 0);
  FTabStops[static_cast<size_t>(col)] = tabStop ? 1 : 0;
}

void TStringGrid::DeleteRow(int row) {
  CheckCell(0, row);
  if (FRowCount == 1) throw EInvalidGridOperation("The grid's last row cannot be deleted");
  HideEditor(true);
  // Cells and heights are erased together so that each row below keeps its own height as it moves
  // up: after row 2 is deleted, the old row 3 is row 2. The current row keeps its number unless
  // Changed has to clamp it.
  FRows.erase(FRows.begin() + row);
  FRowHeights.erase(FRowHeights.begin() + row);
  --FRowCount;
  FFixedRows = std::min(FFixedRows, FRowCount);
  Changed();
}

// --- Drawing settings ---

void TStringGrid::SetDefaultDrawing(bool value) {
  if (value == FDefaultDrawing) return;
  FDefaultDrawing = value;
  Invalidate();
}

void TStringGrid::SetFixedColor(COLORREF color) {
  FFixedColor = color;
  Invalidate();
}

void TStringGrid::SetColor(COLORREF color) {
  FColor = color;
  Invalidate();
}

void TStringGrid::SetFont(const LOGFONTW& font) {
  FCanvas.SetFont(font);
  // The editor uses the canvas's font handle, so it gets the new one once the canvas has changed.
  FEditor->SetFont(FCanvas.FontHandle());
  Invalidate();
}

bool TStringGrid::OnSetFont(HFONT font) {
  LOGFONTW info{};
  // Only the font's description is taken, not the caller's handle. A null font selects the default
  // GUI font, and a handle that cannot be described leaves the present font.
  if (GetObjectW(font ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof info, &info)) SetFont(info);
  return true;
}

bool TStringGrid::OnGetFont(HFONT& font) {
  font = FCanvas.FontHandle();
  return true;
}

void TStringGrid::Invalidate() {
  // Whole-row assignments come by the thousand while sorting: one request is enough.
  if (!Handle() || FWholeInvalid) return;
  InvalidateRect(Handle(), nullptr, FALSE);
  // While this is set, both Invalidate and InvalidateCell return early, so it has to be cleared
  // when the window is painted, or later changes would not show.
  FWholeInvalid = true;
}

void TStringGrid::InvalidateCell(int col, int row) {
  // A pending repaint of the whole window covers the cell already, so its rectangle need not be
  // worked out.
  if (!Handle() || FWholeInvalid || !IsWindowVisible(Handle())) return;
  const RECT rect = CellRect(col, row);
  if (!IsRectEmpty(&rect)) InvalidateRect(Handle(), &rect, FALSE);
}

// After a change of shape: the current cell and the scroll position within
// the new bounds, scroll bars and picture renewed.
void TStringGrid::Changed() {
  ClampPosition();
  UpdateScrollBars();
  Invalidate();
}

void TStringGrid::ClampPosition() {
  // With 5 columns of which 1 is fixed, 7 becomes 4 and 0 becomes 1. The lower bound is applied
  // last and wins: when all 3 columns of a grid are fixed, the result is 3, one past the last
  // column, as no cell is left to be current.
  const auto clampCol = [this](int col) { return std::max(FFixedCols, std::min(col, FColCount - 1)); };
  const auto clampRow = [this](int row) { return std::max(FFixedRows, std::min(row, FRowCount - 1)); };
  FCol = clampCol(FCol);
  FRow = clampRow(FRow);
  // The anchor gets the same bounds as the current cell, so the selection between them stays
  // within those bounds too.
  FAnchor = {clampCol(FAnchor.col), clampRow(FAnchor.row)};
  ClampFirstCells();
}

// --- Current cell and selection ---

void TStringGrid::SetCol(int col) {
  // A fixed or missing column throws here, whereas SetLeftCol pulls its argument into range.
  if (col < FFixedCols || col >= FColCount) throw EInvalidGridOperation("Grid index out of range");
  if (col != FCol) MoveCurrent(col, FRow, true);
}

void TStringGrid::SetRow(int row) {
  if (row < FFixedRows || row >= FRowCount) throw EInvalidGridOperation("Grid index out of range");
  if (row != FRow) MoveCurrent(FCol, row, true);
}

TGridRect TStringGrid::Selection() const {
  // The anchor and the current cell are opposite corners in either order: anchor column 4 and
  // current column 2 give 2 to 4, both included.
  return {std::min(FAnchor.col, FCol), std::min(FAnchor.row, FRow), std::max(FAnchor.col, FCol),
          std::max(FAnchor.row, FRow)};
}

void TStringGrid::SetTopRow(int row) {
  // The fixed rows bound the top row from below, and they win if MaxFirst is smaller. The test for
  // a change follows the clamping, so scrolling past an end leaves the editor open.
  row = std::max(FFixedRows, std::min(row, RowAxis().MaxFirst()));
  if (row == FTopRow) return;
  HideEditor(true);
  FTopRow = row;
  UpdateScrollBars();
  Invalidate();
}

void TStringGrid::SetLeftCol(int col) {
  col = std::max(FFixedCols, std::min(col, ColAxis().MaxFirst()));
  if (col == FLeftCol) return;
  HideEditor(true);
  FLeftCol = col;
  UpdateScrollBars();
  Invalidate();
}

bool TStringGrid::SelectCell(int col, int row) {
  // canSelect starts as true, so without a handler every cell can be selected; a handler refuses
  // one by clearing it.
  TSelectCellEvent event{col, row, true};
  if (OnSelectCell) OnSelectCell(*this, event);
  return event.canSelect;
}

HWND TStringGrid::InplaceEditorHandle() const { return FEditor ? FEditor->Handle() : nullptr; }

}  // namespace zarn
