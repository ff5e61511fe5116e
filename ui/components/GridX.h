#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/string_grid.h"

namespace zarn {

enum TSortops { soBoth, soUponly, soDownOnly, soNone };
enum TMoveDirection { mvHorizontal, mvVertical };

class TStringGridX;
using TSetEditEvent =
    std::function<void(TStringGridX& sender, int col, int row, const std::string& value)>;

// The sort marks "BBUP1" (ascending) and "BBDOWN1" (descending), loaded from
// the program's resources on first use and shared by every grid until the
// process ends.
HBITMAP SortMarkBitmap(bool ascending);

// The string grid with sorting by a header press, a sort mark in the sorted
// column's header, row numbers in column 0, an optional totals row, Enter
// moving to the next cell, and clearing of all texts at once.
class TStringGridX : public TStringGrid {
 public:
  TStringGridX();

  TSortops SortOps() const { return FSortOps; }
  void SetSortOps(TSortops value) { FSortOps = value; }
  // Pixels between the sorted column's header text and its mark.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value) { FSpacing = value; }
  // The totals row: no number, and Enter wraps above it; -1 for none.
  int SumRow() const { return FSumRow; }
  void SetSumRow(int value) { FSumRow = value; }
  bool NumberingRow() const { return FNumberingRow; }
  void SetNumberingRow(bool value);
  TMoveDirection MoveDirection() const { return FMoveDirection; }
  void SetMoveDirection(TMoveDirection value) { FMoveDirection = value; }
  bool NextCellOnReturn() const { return FNextCellOnReturn; }
  void SetNextCellOnReturn(bool value) { FNextCellOnReturn = value; }

  // Raised when an edit ends: the editor lost the focus, or Delete or
  // Backspace emptied the current cell. Carries the editor's last text.
  TSetEditEvent OnAfterSetEditText;

  // Empties every cell's text from the first non-fixed row and column on
  // (fixed ones too when asked); objects, shape and sort state stay.
  void ClearCells(bool includeFixedCols, bool includeFixedRows);
  void DeleteRow(int row) override;
  // Sorts the rows fromRow to toRow by the texts of column col, in the
  // direction of the last header press. Rows carry their objects along.
  void SortRows(int fromRow, int toRow, int col);
  void MoveToNextCell();
  // Cell painting off and on; one resume ends any number of suspends.
  void SuspendPainting();
  void ResumePainting();

 protected:
  void DrawCell(int col, int row, const RECT& rect, TGridDrawState state) override;
  virtual void DrawRowNumber(TCanvas& canvas, const RECT& rect, const std::string& text);
  // Room for the sort mark beside the sorted column's header, and for the
  // row numbers that column 0 paints.
  int ContentWidth(TCanvas& canvas, int col, int row) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(wchar_t& key) override;
  void SetEditText(int col, int row, const std::string& text) override;
  bool OnCommand(WORD id, WORD code, HWND control) override;

 private:
  // One row of the key table: the row's index before the sort and where its
  // key lies in the table's buffer.
  struct TSortEntry {
    int row;
    size_t offset;
    size_t length;
  };
  // The key table, addressed by the row numbers it was built from.
  struct TSortTable {
    int firstRow;
    std::string keys;
    std::vector<TSortEntry> entries;
    TSortEntry& operator[](int row) { return entries[static_cast<size_t>(row - firstRow)]; }
    std::string_view Key(int row) const {
      const TSortEntry& entry = entries[static_cast<size_t>(row - firstRow)];
      return std::string_view(keys).substr(entry.offset, entry.length);
    }
  };

  // Appends the key of text to keys.
  static void SortKey(const std::string& text, std::string& keys);
  static int CompareKeys(std::string_view left, std::string_view right);
  static void QuickSortRows(TSortTable& table, int lo, int hi);
  static void BubbleSortRows(TSortTable& table, int lo, int hi);

  int FirstTabStopCol() const;
  int LastTabStopCol() const;
  int NextTabStopCol(int col) const;

  TSortops FSortOps = soBoth;
  int FSpacing = 10;
  int FSumRow = -1;
  bool FNumberingRow = true;
  TMoveDirection FMoveDirection = mvHorizontal;
  bool FNextCellOnReturn = true;

  int FSortCol = 0;
  std::string FSortCaption;
  bool FSortShown = false;
  bool FSortAscending = true;
  int FLastEditCol = 0;
  int FLastEditRow = 0;
  std::string FLastEditText;
  bool FPaintSuspended = false;
  // A resume without a suspend leaves DefaultDrawing on.
  bool FSavedDefaultDrawing = true;
};

}  // namespace zarn
