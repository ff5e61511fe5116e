#include "ui/components/GridX.h"

#include <algorithm>
#include <utility>

#include "base/scope_exit.h"
#include "engine/task_text.h"
#include "engine/text_utils.h"
#include "platform/ansi_text.h"
#include "platform/win32_handle.h"

namespace zarn {

namespace {

constexpr int kNumberColumnWidth = 32;

}  // namespace

HBITMAP SortMarkBitmap(bool ascending) {
  static UniqueBitmap up;
  static UniqueBitmap down;
  UniqueBitmap& mark = ascending ? up : down;
  if (!mark) mark.Reset(LoadBitmapA(GetModuleHandleA(nullptr), ascending ? "BBUP1" : "BBDOWN1"));
  return mark.Get();
}

TStringGridX::TStringGridX() {
  for (int col = FixedCols(); col < ColCount(); ++col) SetTabStops(col, true);
  SetColWidths(0, kNumberColumnWidth);
  SetDefaultRowHeight(15);
  SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing});
}

void TStringGridX::SetNumberingRow(bool value) {
  if (value == FNumberingRow) return;
  FNumberingRow = value;
  if (value) SetColWidths(0, kNumberColumnWidth);
}

// --- Painting ---

void TStringGridX::SuspendPainting() {
  if (!FPaintSuspended) {
    FSavedDefaultDrawing = DefaultDrawing();
    SetDefaultDrawing(false);
  }
  FPaintSuspended = true;
}

void TStringGridX::ResumePainting() {
  FPaintSuspended = false;
  SetDefaultDrawing(FSavedDefaultDrawing);
}

void TStringGridX::DrawCell(int col, int row, const RECT& rect, TGridDrawState state) {
  if (FPaintSuspended) return;
  TStringGrid::DrawCell(col, row, rect, state);
  TCanvas& canvas = Canvas();
  if (col == FSortCol && row == 0 && FSortShown && !FSortCaption.empty()) {
    canvas.FillRect(rect);
    canvas.SetBrushColor(FixedColor());
    RECT measured{0, 0, 0, 0};
    const std::wstring caption = WideOfTaskText(FSortCaption);
    DrawTextW(canvas.Handle(), caption.c_str(), static_cast<int>(caption.size()), &measured,
              DT_CALCRECT);
    const int captionWidth = measured.right - measured.left;
    canvas.Draw(rect.left + 1 + captionWidth + FSpacing, rect.top + 2, SortMarkBitmap(FSortAscending));
    canvas.SetBrushColor(FixedColor());
    canvas.WriteText(rect.left + 1, rect.top + 2, FSortCaption);
  }
  if (FNumberingRow && col == 0 && row > 0 && row != FSumRow) {
    DrawRowNumber(canvas, rect, std::to_string(row));
  }
}

// Right-aligned with a margin of half an "X", centred vertically.
void TStringGridX::DrawRowNumber(TCanvas& canvas, const RECT& rect, const std::string& text) {
  canvas.FillRect(rect);
  const int x = rect.right - canvas.TextWidth(text) - canvas.TextWidth("X") / 2;
  const int y = rect.top + (rect.bottom - rect.top - canvas.TextHeight(text)) / 2;
  canvas.TextRect(rect, x, y, text);
}

int TStringGridX::ContentWidth(TCanvas& canvas, int col, int row) {
  int width = TStringGrid::ContentWidth(canvas, col, row);
  if (col == FSortCol && row == 0 && FSortShown && !FSortCaption.empty()) {
    BITMAP mark{};
    GetObjectW(SortMarkBitmap(FSortAscending), sizeof mark, &mark);
    width = std::max(width, 1 + canvas.TextWidth(FSortCaption) + FSpacing + static_cast<int>(mark.bmWidth) +
                                canvas.TextWidth("X") / 2);
  }
  if (FNumberingRow && col == 0 && row > 0 && row != FSumRow) {
    width = std::max(width, canvas.TextWidth(std::to_string(row)) + canvas.TextWidth("X"));
  }
  return width;
}

// --- Sorting ---

void TStringGridX::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (FSortOps != soNone) {
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.row == 0) {
      FSortCol = cell.col;
      FSortShown = true;
      FSortCaption = Cells(cell.col, 0);
      switch (FSortOps) {
        case soUponly:
          FSortAscending = true;
          break;
        case soDownOnly:
          FSortAscending = false;
          break;
        case soBoth:
          FSortAscending = !FSortAscending;
          break;
        case soNone:
          break;
      }
      SortRows(1, RowCount() - 1, cell.col);
      // The mark moves even when no row does.
      Invalidate();
    }
  }
  TStringGrid::MouseDown(button, shift, x, y);
}

// Letters a to z fold to A to Z, byte by byte over the text in the ANSI code
// page, so that rows keep the code page's order: trailing bytes of
// double-byte characters fold as well, which only orders rows and is never
// shown. A text the code page cannot hold in full has its UTF-8 after a 0
// byte, so that texts differing only there still sort apart, and after the
// same text without them.
void TStringGridX::SortKey(const std::string& text, std::string& keys) {
  const auto fold = [&keys](std::string_view bytes) {
    for (const char byte : bytes) keys += AsciiUpper(byte);
  };
  // ASCII, the same in both forms, in one pass.
  const size_t start = keys.size();
  for (const char byte : text) {
    if (static_cast<unsigned char>(byte) >= 0x80) break;
    keys += AsciiUpper(byte);
  }
  if (keys.size() - start == text.size()) return;
  keys.resize(start);
  const std::wstring wide = WideOfTaskText(text);
  fold(WideToAnsi(wide));
  if (FirstCharNotInAnsi(wide)) {
    keys += '\0';
    fold(text);
  }
}

// Unsigned bytes; a key that begins another is the smaller.
int TStringGridX::CompareKeys(std::string_view left, std::string_view right) {
  const size_t common = std::min(left.size(), right.size());
  for (size_t i = 0; i < common; ++i) {
    const auto l = static_cast<unsigned char>(left[i]);
    const auto r = static_cast<unsigned char>(right[i]);
    if (l != r) return l < r ? -1 : 1;
  }
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

// The order of equal keys is whatever these two yield: keep their steps as
// they are, the rows' order on screen depends on it. The parts are disjoint,
// so the order in which they are sorted does not change the result: the
// smaller one is sorted by a call, the larger one by the loop, which keeps
// the depth logarithmic whatever the keys.
void TStringGridX::QuickSortRows(TSortTable& table, int lo, int hi) {
  while (hi - lo >= 5) {
    // Swaps move entries, never the buffer, so this view keeps the pivot's value.
    const std::string_view pivot = table.Key((lo + hi) / 2);
    int i = lo;
    int j = hi;
    do {
      while (CompareKeys(table.Key(i), pivot) < 0) ++i;
      while (CompareKeys(table.Key(j), pivot) > 0) --j;
      if (i <= j) {
        std::swap(table[i], table[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      QuickSortRows(table, lo, j);
      lo = i;
    } else {
      QuickSortRows(table, i, hi);
      hi = j;
    }
  }
  BubbleSortRows(table, lo, hi);
}

void TStringGridX::BubbleSortRows(TSortTable& table, int lo, int hi) {
  bool swapped;
  do {
    swapped = false;
    for (int r = lo; r < hi; ++r) {
      if (CompareKeys(table.Key(r), table.Key(r + 1)) > 0) {
        std::swap(table[r], table[r + 1]);
        swapped = true;
      }
    }
  } while (swapped);
}

void TStringGridX::SortRows(int fromRow, int toRow, int col) {
  if (toRow < fromRow) return;
  // Checked first: a failure halfway through would leave rows moved aside.
  if (fromRow < 0 || toRow >= RowCount()) throw EInvalidGridOperation("Grid index out of range");
  // An edit ended after the move (a header press takes the focus only then)
  // would store its text in whatever row stands at the edited position.
  SetEditorMode(false);
  TSortTable table{fromRow, {}, {}};
  table.entries.reserve(static_cast<size_t>(toRow - fromRow + 1));
  for (int row = fromRow; row <= toRow; ++row) {
    const size_t offset = table.keys.size();
    SortKey(Cells(col, row), table.keys);
    table.entries.push_back({row, offset, table.keys.size() - offset});
  }
  QuickSortRows(table, fromRow, toRow);

  // Rows move aside and back whole; moved rather than copied, which gives
  // the same rows for a fraction of the time.
  std::vector<TGridRowCells> aside;
  aside.reserve(table.entries.size());
  for (int row = fromRow; row <= toRow; ++row) aside.push_back(ExtractRowCells(row));
  // Descending is the ascending order read backwards, ties included.
  for (int k = fromRow; k <= toRow; ++k) {
    const int target = FSortAscending ? k : fromRow + (toRow - k);
    SetRowCells(target, std::move(aside[static_cast<size_t>(table[k].row - fromRow)]));
  }
}

// --- Clearing and deleting ---

void TStringGridX::ClearCells(bool includeFixedCols, bool includeFixedRows) {
  // An edit left open would write its text back into a cleared cell.
  SetEditorMode(false);
  SuspendPainting();
  const ScopeExit resume([this] { ResumePainting(); });
  for (int row = includeFixedRows ? 0 : FixedRows(); row < RowCount(); ++row) {
    for (int col = includeFixedCols ? 0 : FixedCols(); col < ColCount(); ++col) {
      SetCells(col, row, std::string());
    }
  }
}

void TStringGridX::DeleteRow(int row) { TStringGrid::DeleteRow(row); }

// --- Keys and editing ---

int TStringGridX::FirstTabStopCol() const {
  for (int col = FixedCols(); col < ColCount(); ++col) {
    if (TabStops(col)) return col;
  }
  return FixedCols();
}

int TStringGridX::LastTabStopCol() const {
  for (int col = ColCount() - 1; col >= 0; --col) {
    if (TabStops(col)) return col;
  }
  return FixedCols();
}

int TStringGridX::NextTabStopCol(int col) const {
  for (int next = col + 1; next < ColCount(); ++next) {
    if (TabStops(next)) return next;
  }
  return FirstTabStopCol();
}

void TStringGridX::MoveToNextCell() {
  // Without a current cell (no data row or column) there is nowhere to go.
  if (Row() >= RowCount() || Col() >= ColCount()) return;
  const int wrapRow = FSumRow >= 0 ? FSumRow - 1 : RowCount() - 1;
  // Below the wrap row Enter goes one row down, and stays on the last row.
  const auto nextRow = [&](int row) {
    if (row == wrapRow) return FixedRows();
    return row + 1 < RowCount() ? row + 1 : row;
  };
  int col = Col();
  int row = Row();
  if (FMoveDirection == mvHorizontal) {
    if (col == LastTabStopCol()) {
      col = FirstTabStopCol();
      row = nextRow(row);
    } else {
      col = NextTabStopCol(col);
    }
  } else {
    row = nextRow(row);
  }
  SetCol(col);
  SetRow(row);
}

void TStringGridX::KeyPress(wchar_t& key) {
  if (key == L'\r' && FNextCellOnReturn) {
    MoveToNextCell();
    key = 0;
    return;
  }
  TStringGrid::KeyPress(key);
}

void TStringGridX::KeyDown(WORD& key, TShiftState shift) {
  TStringGrid::KeyDown(key, shift);
  if ((key == VK_BACK || key == VK_DELETE) && !EditorMode() && Options().Contains(goEditing) &&
      Col() < ColCount() && Row() < RowCount()) {
    SetCells(Col(), Row(), std::string());
    if (OnAfterSetEditText) OnAfterSetEditText(*this, FLastEditCol, FLastEditRow, FLastEditText);
  }
}

void TStringGridX::SetEditText(int col, int row, const std::string& text) {
  FLastEditCol = col;
  FLastEditRow = row;
  FLastEditText = text;
  TStringGrid::SetEditText(col, row, text);
}

bool TStringGridX::OnCommand(WORD id, WORD code, HWND control) {
  if (code == EN_KILLFOCUS && control && control == InplaceEditorHandle() && OnAfterSetEditText) {
    OnAfterSetEditText(*this, FLastEditCol, FLastEditRow, FLastEditText);
  }
  return TStringGrid::OnCommand(id, code, control);
}

}  // namespace zarn
