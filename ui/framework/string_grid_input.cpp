/*
 * Turns window messages into changes of the current cell, the selection, the scroll position, the
 * column and row sizes and the in-place editor. A left press sets a tracking state that later
 * moves and the release act on; the release and a lost capture reset it. Presses on cells, drags
 * and navigation keys meet in MoveCurrent, which asks SelectCell, closes the editor and only then
 * changes FCol and FRow. That order matters because closing stores the editor's text in the cell
 * those two fields name.
 */
#include <algorithm>

#include "base/scope_exit.h"
#include "platform/ansi_text.h"
#include "ui/framework/inplace_edit.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/string_grid.h"

namespace zarn {

// --- Mouse ---

bool TStringGrid::OnMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  MouseDown(button, shift, x, y);
  return true;
}

void TStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Taking the focus also ends an edit in progress.
  if (Handle() && GetFocus() != Handle()) SetFocus(Handle());
  // SetFocus runs message handlers before it returns, so the handle is tested after it. Other
  // buttons get no further than taking the focus.
  if (button != mbLeft || !Handle()) return;

  // Borders are tested before cells, so a press within the grab margin resizes instead of
  // selecting. Where both borders are hit, the column wins.
  const int sizingCol = FOptions.Contains(goColSizing) ? SizingColAt(x, y) : -1;
  const int sizingRow = FOptions.Contains(goRowSizing) ? SizingRowAt(x, y) : -1;
  if (sizingCol >= 0 || sizingRow >= 0) {
    FGridState = sizingCol >= 0 ? TGridState::gsColSizing : TGridState::gsRowSizing;
    FSizingIndex = sizingCol >= 0 ? sizingCol : sizingRow;
    // Each move computes the size afresh from this starting point, so no rounding or lost move
    // adds up: a press at x 100 on a column 64 wide, dragged to 130, gives 64 + 130 - 100 = 94.
    FSizingOrigin = sizingCol >= 0 ? x : y;
    FSizingStartSize = sizingCol >= 0 ? FColWidths[sizingCol] : FRowHeights[sizingRow];
    SetCapture(Handle());
    return;
  }

  const TGridCoord cell = MouseCoord(x, y);
  // Also ends a press outside every cell, where both indexes are -1.
  if (cell.col < FFixedCols || cell.row < FFixedRows) return;
  // Must be read before MoveCurrent, which makes the pressed cell the current one.
  const bool wasCurrent = cell.col == FCol && cell.row == FRow;
  const bool extend = (shift & ssShift) && FOptions.Contains(goRangeSelect);
  // A refused move leaves neither a tracking state nor a capture behind, so dragging on does
  // nothing.
  if (!MoveCurrent(cell.col, cell.row, !extend)) return;
  // A second press on the current cell opens the editor when it is released there.
  FEditOnRelease = wasCurrent && !extend && !(shift & ssDouble) && FOptions.Contains(goEditing);
  FGridState = TGridState::gsSelecting;
  SetCapture(Handle());
}

bool TStringGrid::OnMouseMove(TShiftState /*shift*/, int x, int y) {
  switch (FGridState) {
    case TGridState::gsColSizing:
      SetColWidths(FSizingIndex, FSizingStartSize + x - FSizingOrigin);
      break;
    case TGridState::gsRowSizing:
      SetRowHeights(FSizingIndex, FSizingStartSize + y - FSizingOrigin);
      break;
    case TGridState::gsSelecting: {
      if (!FOptions.Contains(goRangeSelect)) break;
      const TGridCoord cell = MouseCoord(x, y);
      // MoveCurrent repaints even for an unchanged cell; this test keeps moves within one cell
      // from doing so.
      if (cell.col >= FFixedCols && cell.row >= FFixedRows && !(cell == TGridCoord{FCol, FRow})) {
        // Once the drag has reached another cell the release no longer opens the editor, even back
        // on the first cell.
        FEditOnRelease = false;
        MoveCurrent(cell.col, cell.row, false);
      }
      break;
    }
    case TGridState::gsNormal:
      break;
  }
  return true;
}

// Left to the default procedure, which turns a right button's release into
// WM_CONTEXTMENU.
bool TStringGrid::OnMouseUp(TMouseButton button, TShiftState /*shift*/, int x, int y) {
  if (button != mbLeft) return false;
  // Worked out before EndMouseTracking, which clears both fields read here.
  const bool edit = FEditOnRelease && FGridState == TGridState::gsSelecting &&
                    MouseCoord(x, y) == TGridCoord{FCol, FRow};
  EndMouseTracking();
  if (edit) ShowEditor();
  return false;
}

// The state is cleared before ReleaseCapture, which notifies the window of the lost capture at
// once.
void TStringGrid::EndMouseTracking() {
  FGridState = TGridState::gsNormal;
  FEditOnRelease = false;
  if (Handle() && GetCapture() == Handle()) ReleaseCapture();
}

// Ends a drag that gets no button release because another window took the capture. Sizes already
// set by the drag stay.
bool TStringGrid::OnCaptureLost(HWND /*newCapture*/) {
  FGridState = TGridState::gsNormal;
  FEditOnRelease = false;
  return true;
}

bool TStringGrid::OnDoubleClick(TMouseButton button, TShiftState shift, int x, int y) {
  // On a column's border the double click fits the column and is no
  // double click on a cell.
  const int sizingCol = button == mbLeft && FOptions.Contains(goColSizing) ? SizingColAt(x, y) : -1;
  if (sizingCol >= 0) {
    // MouseDown below looks for the border again at the same point, so it starts a resize only if
    // the border still lies there after the fit.
    FitColWidth(sizingCol);
  } else if (button == mbLeft) {
    DblClick();
  }
  // The second click of a double click is a press as well.
  MouseDown(button, shift, x, y);
  return true;
}

void TStringGrid::DblClick() {
  if (OnDblClick) OnDblClick(*this);
}

bool TStringGrid::OnMouseWheel(int delta, TShiftState /*shift*/) {
  constexpr int kRowsPerNotch = 3;
  // Multiplying first keeps part of a notch from being lost: with a WHEEL_DELTA of 120, a delta of
  // 120 moves up 3 rows, and a delta of 40 still moves 1.
  SetTopRow(FTopRow - delta * kRowsPerNotch / WHEEL_DELTA);
  return true;
}

bool TStringGrid::OnSetCursor(HWND cursorWindow, int hitTest) {
  // Child windows such as the editor pass this message to their parent, and scroll bars have other
  // hit codes: both keep their own cursor.
  if (cursorWindow != Handle() || hitTest != HTCLIENT) return false;
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(Handle(), &point);
  const bool colBorder = FGridState == TGridState::gsColSizing ||
                         (FOptions.Contains(goColSizing) && SizingColAt(point.x, point.y) >= 0);
  const bool rowBorder = FGridState == TGridState::gsRowSizing ||
                         (FOptions.Contains(goRowSizing) && SizingRowAt(point.x, point.y) >= 0);
  if (!colBorder && !rowBorder) return false;
  SetCursor(LoadCursorA(nullptr, colBorder ? IDC_SIZEWE : IDC_SIZENS));
  return true;
}

bool TStringGrid::OnContextMenu(const TContextMenuEvent& event) {
  if (OnContextPopup && OnContextPopup(*this, event)) return true;
  if (!FPopupMenu) return false;
  POINT at = event.screenPos;
  if (event.fromKeyboard) {
    // A keyboard request has no useful mouse position, so the menu opens under the current cell.
    // If that cell is scrolled out of view its rectangle is empty and the menu opens at the client
    // area's top left corner.
    const RECT cell = CellRect(FCol, FRow);
    at = {cell.left, cell.bottom};
    ClientToScreen(Handle(), &at);
  }
  FPopupMenu->Popup(GetAncestor(Handle(), GA_ROOT), at.x, at.y);
  return true;
}

// --- Keyboard ---

bool TStringGrid::OnGetDlgCode(LRESULT& code) {
  // Without these flags a dialog would take the arrow keys to move the focus between its controls.
  code |= DLGC_WANTARROWS | DLGC_WANTCHARS;
  return true;
}

// KeyDown and KeyPress set a key they use to 0, as the grid's events do.
bool TStringGrid::OnKeyDown(WORD key, TShiftState shift) {
  KeyDown(key, shift);
  return key == 0;
}

bool TStringGrid::OnChar(wchar_t& key) {
  // An input method hands over a word as a run of characters, all queued for
  // the grid before the first one opens the editor: the rest belong there.
  if (FEditorMode && FEditor->Handle()) {
    // Sent rather than posted, so this character is in the editor before the next queued one is
    // handled.
    SendMessageW(FEditor->Handle(), WM_CHAR, key, 0);
    return true;
  }
  KeyPress(key);
  return key == 0;
}

void TStringGrid::KeyDown(WORD& key, TShiftState shift) {
  // With only fixed cells the clamp below would name a missing cell: one row, itself fixed, would
  // give row 1.
  if (FRowCount <= FFixedRows || FColCount <= FFixedCols) return;
  const bool ctrl = (shift & ssCtrl) != 0;
  int col = FCol;
  int row = FRow;
  // At least one, so the page keys still move when no row is wholly visible.
  const int page = std::max(1, VisibleRowCount());
  switch (key) {
    case VK_UP:
      --row;
      break;
    case VK_DOWN:
      ++row;
      break;
    case VK_LEFT:
      --col;
      break;
    case VK_RIGHT:
      ++col;
      break;
    case VK_PRIOR:
      row -= page;
      break;
    case VK_NEXT:
      row += page;
      break;
    case VK_HOME:
      // With goRowKeys, Home and End change the row and keep the column. Without it they change
      // the column, and Ctrl adds the row.
      if (ctrl || FOptions.Contains(goRowKeys)) row = FFixedRows;
      if (!FOptions.Contains(goRowKeys)) col = FFixedCols;
      break;
    case VK_END:
      if (ctrl || FOptions.Contains(goRowKeys)) row = FRowCount - 1;
      if (!FOptions.Contains(goRowKeys)) col = FColCount - 1;
      break;
    case VK_F2:
      if (FOptions.Contains(goEditing)) ShowEditor();
      return;
    default:
      return;
  }
  // Steps past the edge stop at the last cell on that side: with 10 rows, 1 fixed and a page of 4,
  // page down from row 8 gives 12, clamped to 9, and page up from row 3 gives -1, clamped to 1.
  col = std::max(FFixedCols, std::min(col, FColCount - 1));
  row = std::max(FFixedRows, std::min(row, FRowCount - 1));
  const bool extend = (shift & ssShift) && FOptions.Contains(goRangeSelect);
  // Called even when the cell stays the same: it still scrolls the cell into view and, without
  // Shift, brings the anchor back to it.
  MoveCurrent(col, row, !extend);
}

void TStringGrid::KeyPress(wchar_t& key) {
  // The handler comes first, so it can replace the key or swallow it before the editor sees it.
  if (OnKeyPress) OnKeyPress(*this, key);
  if (key == 0 || !FOptions.Contains(goEditing)) return;
  if (key == L'\r') {
    if (FEditorMode) {
      HideEditor(true);
    } else {
      ShowEditor();
    }
    key = 0;
  } else if (key == 0x1B) {
    // Escape is used up only while editing; otherwise it stays set and OnChar reports it as
    // unhandled.
    if (FEditorMode) {
      CancelEdit();
      key = 0;
    }
  } else if (key >= L' ' && !FEditorMode) {
    // Typing on the grid replaces the cell's text with what is typed.
    ShowEditor();
    // ShowEditor may decline, for instance when the cell has no visible rectangle, so the mode is
    // tested again. The key is used up either way.
    if (FEditorMode) FEditor->SetText(TaskTextOfWide(std::wstring(1, key)));
    key = 0;
  }
}

// The focused state of the current cell is decided at paint time, so gaining or losing the focus
// needs a repaint.
bool TStringGrid::OnSetFocus() {
  Invalidate();
  return true;
}

bool TStringGrid::OnKillFocus(HWND /*newFocus*/) {
  Invalidate();
  return true;
}

// --- Scrolling ---

bool TStringGrid::OnScroll(int bar, int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(Handle(), bar, &info);
  const bool vertical = bar == SB_VERT;
  int position = vertical ? FTopRow : FLeftCol;
  // A page size of 0 still scrolls by one.
  const int page = std::max(1, static_cast<int>(info.nPage));
  switch (code) {
    case SB_LINEUP:
      --position;
      break;
    case SB_LINEDOWN:
      ++position;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // nTrackPos has 32 bits; the message's position only 16.
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = info.nMin;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      return true;
  }
  if (vertical) {
    SetTopRow(position);
  } else {
    SetLeftCol(position);
  }
  return true;
}

bool TStringGrid::OnSize(int /*width*/, int /*height*/) {
  UpdateScrollBars();
  Invalidate();
  return true;
}

// --- Current cell ---

bool TStringGrid::MoveCurrent(int col, int row, bool moveAnchor) {
  if (col != FCol || row != FRow) {
    // Asked only for a real move. A refusal leaves the cell, the anchor and the editor as they
    // were.
    if (!SelectCell(col, row)) return false;
    HideEditor(true);
    FCol = col;
    FRow = row;
  }
  // Extending keeps the anchor: from row 1, Shift with two presses of Down leaves it at row 1
  // while the current row becomes 3.
  if (moveAnchor || !FOptions.Contains(goRangeSelect)) FAnchor = {col, row};
  ScrollIntoView(col, row);
  Invalidate();
  return true;
}

// --- In-place editor ---

void TStringGrid::SetEditorMode(bool value) {
  if (value) {
    ShowEditor();
  } else {
    HideEditor(true);
  }
}

void TStringGrid::ShowEditor() {
  if (FEditorMode || !Handle() || !FOptions.Contains(goEditing)) return;
  if (FCol < FFixedCols || FRow < FFixedRows || !HasCell(FCol, FRow)) return;
  // Scrolling comes first because CellRect is empty for a cell out of view, and the editor needs a
  // rectangle.
  ScrollIntoView(FCol, FRow);
  const RECT cell = CellRect(FCol, FRow);
  if (IsRectEmpty(&cell)) return;
  // Kept for CancelEdit, since the cell itself is overwritten on each change.
  FEditorOriginalText = Cells(FCol, FRow);
  FEditorMode = true;
  FEditor->Show(cell, FEditorOriginalText, FCanvas.FontHandle());
  SetFocus(FEditor->Handle());
  Invalidate();
}

void TStringGrid::HideEditor(bool moveFocus) {
  // Storing the text and moving the focus can lead back here; the flag makes such a nested call
  // return.
  if (!FEditorMode || FHidingEditor) return;
  FHidingEditor = true;
  // The editor closes also when the grid refuses its text.
  const ScopeExit close([this, moveFocus] {
    FEditorMode = false;
    // The focus moves only if the editor still has it, so a window the user has just clicked keeps
    // it.
    if (moveFocus && GetFocus() == FEditor->Handle()) SetFocus(Handle());
    FEditor->Hide();
    FHidingEditor = false;
    Invalidate();
  });
  SetEditText(FCol, FRow, FEditor->CellText());
}

void TStringGrid::CancelEdit() {
  // HideEditor stores whatever the editor holds, so the original text has to be back in it first.
  FEditor->SetText(FEditorOriginalText);
  HideEditor(true);
}

void TStringGrid::EditorChanged() {
  if (FEditorMode) SetEditText(FCol, FRow, FEditor->CellText());
}

void TStringGrid::SetEditText(int col, int row, const std::string& text) {
  // The check avoids the exception SetCells throws outside the grid. The event below is raised
  // even when the text is unchanged.
  if (HasCell(col, row) && Cells(col, row) != text) SetCells(col, row, text);
  if (OnSetEditText) OnSetEditText(*this, col, row, text);
}

}  // namespace zarn
