#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/components/GridX.h"

namespace zarn::uitest {

// Records the row numbers it paints, in painting order.
class TRecordingGridX : public TStringGridX {
 public:
  std::vector<std::string> drawnNumbers;

 protected:
  void DrawRowNumber(TCanvas& canvas, const RECT& rect, const std::string& text) override;
};

// Where a sort mark was found in a picture, and which one.
struct TFoundMark {
  bool ascending;
  int x;
  int y;
};

class GridXTest : public UiTest {
 protected:
  // A grid of rows[0] as header and the rest as data rows; every data row
  // carries its original position (1, 2, ...) as the object of column 0.
  TRecordingGridX& MakeGrid(const std::vector<std::vector<std::string>>& rows, int width = 600,
                            int height = 400);

  static void* ObjectOf(int id);
  static int IdOf(const void* object);
  static std::vector<std::string> ColumnTexts(const TStringGrid& grid, int col);
  static std::vector<std::string> RowTexts(const TStringGrid& grid, int row);
  // The row ids of column 0's objects, data rows from the top.
  static std::vector<int> RowIds(const TStringGrid& grid);
  static void PressHeader(const TStringGrid& grid, int col, UINT message = WM_LBUTTONDOWN);

  // The width DrawTextW measures for a cell's text (UTF-8) in the grid's font.
  static int CaptionWidth(TStringGrid& grid, const std::string& text);
  // The sort mark whose top-left corner is at (x, y), if one is.
  static std::optional<TFoundMark> MarkAt(const TRendering& picture, int x, int y);
  // Any sort mark within the rectangle.
  static std::optional<TFoundMark> FindMark(const TRendering& picture, const RECT& area);
};

}  // namespace zarn::uitest
