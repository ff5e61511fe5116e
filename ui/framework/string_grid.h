#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/framework/canvas.h"
#include "ui/framework/device_context.h"
#include "ui/framework/grid_axis.h"
#include "ui/framework/grid_types.h"
#include "ui/framework/window.h"

namespace zarn {

class TPopupMenu;

class TInplaceEdit;

// A grid operation that names a cell, row or column the grid does not have.
class EInvalidGridOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A grid of text cells, each with an attached object: leading fixed rows and
// columns, scrolling, a current cell and a selection moved by mouse and
// keyboard, rows and columns resized by mouse, an in-place editor. Only the
// visible cells are painted, through a memory DC, so the cost of a paint
// does not grow with the number of rows.
class TStringGrid : public TWindow {
 public:
  TStringGrid();
  ~TStringGrid() override;

  // Creates the control's window. Settings made before creation stay; a
  // zero style gives a visible tab-stop child with both scroll bars.
  void Create(const TCreateArgs& args);

  // --- Cells ---
  // Reading outside the grid gives an empty text and no object; writing
  // there throws EInvalidGridOperation.
  const std::string& Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);
  void* Objects(int col, int row) const;
  void SetObjects(int col, int row, void* object);
  template <class T>
  T* ObjectAs(int col, int row) const {
    return static_cast<T*>(Objects(col, row));
  }
  // Whole-row copy and assignment (texts and objects of every column); an
  // assignment repaints the whole grid.
  TGridRowCells RowCells(int row) const;
  void SetRowCells(int row, TGridRowCells cells);
  // The row's cells taken out without copying, leaving its cells empty: for
  // moving rows around, each put back with SetRowCells.
  TGridRowCells ExtractRowCells(int row);

  // --- Shape ---
  int ColCount() const { return FColCount; }
  void SetColCount(int count);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int count);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int count);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int count);
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  int DefaultColWidth() const { return FDefaultColWidth; }
  // Sets every column's width.
  void SetDefaultColWidth(int width);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  // Sets every row's height.
  void SetDefaultRowHeight(int height);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions options);
  bool TabStops(int col) const;
  void SetTabStops(int col, bool tabStop);

  // --- Drawing ---
  // When set, the grid paints each cell's background and text before
  // OnDrawCell; when clear, it leaves the cells to DrawCell and OnDrawCell.
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool value);
  COLORREF FixedColor() const { return FFixedColor; }
  void SetFixedColor(COLORREF color);
  COLORREF Color() const { return FColor; }
  void SetColor(COLORREF color);
  void SetFont(const LOGFONTW& font);
  // Draws on the paint's memory DC while cells are painted; measures texts
  // in the grid's font at any time.
  TCanvas& Canvas() { return FCanvas; }
  // Requests a repaint of the whole grid.
  void Invalidate();

  // --- Current cell, selection, scrolling ---
  int Col() const { return FCol; }
  void SetCol(int col);
  int Row() const { return FRow; }
  void SetRow(int row);
  TGridRect Selection() const;
  int TopRow() const { return FTopRow; }
  void SetTopRow(int row);
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int col);
  // Rows wholly visible below the fixed rows, from TopRow on.
  int VisibleRowCount() const;
  // Makes the column as wide as the widest of its cells' contents, the fixed
  // rows' included; a double click on its border in a fixed row does this.
  void FitColWidth(int col);

  // --- Editing ---
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool value);

  // --- Geometry ---
  // The cell under a client point; column and row -1 outside every cell.
  TGridCoord MouseCoord(int x, int y) const;
  void MouseToCell(int x, int y, int& col, int& row) const;
  // The cell's rectangle in client coordinates, grid lines excluded; empty
  // when the cell is scrolled out of view.
  RECT CellRect(int col, int row) const;

  // The menu shown on a context-menu request that OnContextPopup leaves
  // unhandled, which runs the chosen item itself; not owned.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }

  // --- Events, raised when assigned ---
  std::function<void(TStringGrid& sender, int col, int row, const RECT& rect, TGridDrawState state)>
      OnDrawCell;
  std::function<void(TStringGrid& sender, int col, int row, const std::string& value)> OnSetEditText;
  std::function<void(TStringGrid& sender, TSelectCellEvent& event)> OnSelectCell;
  std::function<void(TStringGrid& sender)> OnDblClick;
  // True when it handled the request: the grid's menu is not shown then.
  std::function<bool(TStringGrid& sender, const TContextMenuEvent& event)> OnContextPopup;
  // A key set to 0 goes no further.
  std::function<void(TStringGrid& sender, wchar_t& key)> OnKeyPress;

 protected:
  // Paints one cell after the grid has set the canvas colours for its state
  // (and filled its background) when DefaultDrawing is set: the text, then OnDrawCell.
  virtual void DrawCell(int col, int row, const RECT& rect, TGridDrawState state);
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void KeyDown(WORD& key, TShiftState shift);
  // Characters typed on the grid or in its editor; a key set to 0 goes no further.
  virtual void KeyPress(wchar_t& key);
  // The editor's text, on each change and when the editor closes: stored in
  // the cell when it differs, then OnSetEditText.
  virtual void SetEditText(int col, int row, const std::string& text);
  // OnSelectCell's answer for a move of the current cell.
  virtual bool SelectCell(int col, int row);
  // Removes the row; the rows below move up with their texts and objects.
  virtual void DeleteRow(int row);
  virtual void DblClick();
  // The width a cell's content needs, margins included, measured with canvas
  // (which has the grid's font): its text and the width of an "X".
  virtual int ContentWidth(TCanvas& canvas, int col, int row);

  HWND InplaceEditorHandle() const;

  bool OnPaint(HDC dc, const RECT& updateRect) override;
  bool OnEraseBackground(HDC dc) override;
  bool OnSize(int width, int height) override;
  bool OnMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  bool OnMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool OnMouseMove(TShiftState shift, int x, int y) override;
  bool OnDoubleClick(TMouseButton button, TShiftState shift, int x, int y) override;
  bool OnMouseWheel(int delta, TShiftState shift) override;
  bool OnKeyDown(WORD key, TShiftState shift) override;
  bool OnChar(wchar_t& key) override;
  bool OnSetFocus() override;
  bool OnKillFocus(HWND newFocus) override;
  bool OnScroll(int bar, int code) override;
  bool OnContextMenu(const TContextMenuEvent& event) override;
  bool OnSetCursor(HWND cursorWindow, int hitTest) override;
  bool OnCaptureLost(HWND newCapture) override;
  bool OnSetFont(HFONT font) override;
  bool OnGetFont(HFONT& font) override;
  bool OnGetDlgCode(LRESULT& code) override;

 private:
  friend class TInplaceEdit;

  enum class TGridState { gsNormal, gsSelecting, gsColSizing, gsRowSizing };

  // string_grid.cpp
  void CheckCell(int col, int row) const;
  void Changed();
  void InvalidateCell(int col, int row);
  void ClampPosition();
  bool HasCell(int col, int row) const;

  // string_grid_layout.cpp
  SIZE ClientSize() const;
  TGridAxis ColAxis() const;
  TGridAxis RowAxis() const;
  // Keeps TopRow and LeftCol where the grid still fills the client area.
  void ClampFirstCells();
  void ScrollIntoView(int col, int row);
  void UpdateScrollBars();
  // A column border in the fixed rows, or a row border in the fixed columns,
  // under the point: the column or row it ends, else -1.
  int SizingColAt(int x, int y) const;
  int SizingRowAt(int x, int y) const;

  // string_grid_paint.cpp
  void PaintClient(HDC target, const RECT& area);
  void PaintCells(const RECT& area);

  // string_grid_input.cpp
  bool MoveCurrent(int col, int row, bool moveAnchor);
  void ShowEditor();
  void HideEditor(bool moveFocus);
  void CancelEdit();
  void EditorChanged();
  void EndMouseTracking();

  int FColCount = 5;
  int FRowCount = 5;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  std::vector<int> FColWidths;
  std::vector<int> FRowHeights;
  std::vector<char> FTabStops;
  // A row grows to ColCount when one of its cells is written; until then
  // its missing cells read as empty.
  std::vector<TGridRowCells> FRows;
  TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  bool FDefaultDrawing = true;
  COLORREF FFixedColor;
  COLORREF FColor;

  int FCol = 1;
  int FRow = 1;
  TGridCoord FAnchor{1, 1};
  int FTopRow = 1;
  int FLeftCol = 1;

  TGridState FGridState = TGridState::gsNormal;
  int FSizingIndex = -1;
  int FSizingOrigin = 0;
  int FSizingStartSize = 0;
  bool FEditOnRelease = false;

  std::unique_ptr<TInplaceEdit> FEditor;
  bool FEditorMode = false;
  bool FHidingEditor = false;
  std::string FEditorOriginalText;

  TPopupMenu* FPopupMenu = nullptr;
  bool FWholeInvalid = false;
  bool FUpdatingScrollBars = false;

  // Measures texts while no paint runs; destroyed after the canvas that uses it.
  TMemoryDC FMeasureDC;
  TCanvas FCanvas;
};

}  // namespace zarn
