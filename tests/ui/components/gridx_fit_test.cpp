// A double click on a column's border in the header row fits that column to
// its widest content, measured in the grid's own font.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/components/gridx_fixture.h"

namespace zarn::uitest {
namespace {

class GridXFitTest : public GridXTest {
 protected:
  static void DoubleClickAt(const TStringGrid& grid, int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    SendMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, at);
    SendMessageW(grid.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, at);
  }
  // The width a text takes in the grid's font, with the margins of an "X".
  static int Needed(TStringGrid& grid, const std::string& text) {
    return CaptionWidth(grid, text) + CaptionWidth(grid, "X") + 1;
  }
};

TEST_F(GridXFitTest, BorderDoubleClickFitsTheColumnToItsWidestTextWithoutADoubleClickEvent) {
  const std::string widest = "a much longer text than the others";
  TRecordingGridX& grid = MakeGrid({{"", "name", "next"}, {"1", "short", "x"}, {"2", widest, "y"}, {"3", "mid", "z"}});
  grid.SetOptions(TGridOptions(grid.Options()).Include(goColSizing));
  grid.SetSortOps(soNone);
  int doubleClicks = 0;
  grid.OnDblClick = [&](TStringGrid&) { ++doubleClicks; };
  const RECT name = grid.CellRect(1, 0);
  ASSERT_LT(name.right - name.left, Needed(grid, widest)) << "the text must be cut before the fit";

  DoubleClickAt(grid, name.right, 5);

  EXPECT_EQ(Needed(grid, widest), grid.ColWidths(1));
  EXPECT_EQ(0, doubleClicks);
  // The next column keeps its width; a second fit changes nothing.
  EXPECT_EQ(grid.DefaultColWidth(), grid.ColWidths(2));
  const RECT fitted = grid.CellRect(1, 0);
  DoubleClickAt(grid, fitted.right, 5);
  EXPECT_EQ(Needed(grid, widest), grid.ColWidths(1));

  // Inside a cell a double click is one still, and fits nothing.
  DoubleClickAt(grid, fitted.left + 5, fitted.bottom + 5);
  EXPECT_EQ(1, doubleClicks);
  EXPECT_EQ(Needed(grid, widest), grid.ColWidths(1));
}

TEST_F(GridXFitTest, AWideColumnNarrowsToItsWidestTextAndTheHeaderCounts) {
  const std::string header = "a header wider than its cells";
  TRecordingGridX& grid = MakeGrid({{"", header}, {"1", "a"}, {"2", "bb"}});
  grid.SetOptions(TGridOptions(grid.Options()).Include(goColSizing));
  grid.SetSortOps(soNone);
  grid.SetColWidths(1, 400);
  const RECT cell = grid.CellRect(1, 0);

  DoubleClickAt(grid, cell.right, 5);

  EXPECT_EQ(Needed(grid, header), grid.ColWidths(1));
}

TEST_F(GridXFitTest, TheSortedColumnsHeaderKeepsRoomForItsMark) {
  TRecordingGridX& grid = MakeGrid({{"", "header"}, {"1", "b"}, {"2", "a"}});
  grid.SetOptions(TGridOptions(grid.Options()).Include(goColSizing));
  PressHeader(grid, 1);

  grid.FitColWidth(1);

  const int mark = 8;
  EXPECT_EQ(1 + CaptionWidth(grid, "header") + grid.Spacing() + mark + CaptionWidth(grid, "X") / 2 + 1,
            grid.ColWidths(1));
  EXPECT_GT(grid.ColWidths(1), Needed(grid, "header"));
}

TEST_F(GridXFitTest, TheNumberColumnFitsItsLargestRowNumber) {
  std::vector<std::vector<std::string>> rows{{"", "t"}};
  for (int row = 1; row <= 120; ++row) rows.push_back({"", "x"});
  TRecordingGridX& grid = MakeGrid(rows);
  grid.SetColWidths(0, 5);

  grid.FitColWidth(0);

  EXPECT_EQ(Needed(grid, "120"), grid.ColWidths(0));
}

}  // namespace
}  // namespace zarn::uitest
