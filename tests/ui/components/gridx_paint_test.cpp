/*
 * Renders grids to a picture and checks where the sort mark and the row numbers land and what
 * suspended painting leaves out. A test builds its grid first, presses a header if it needs a
 * sort, and then constructs a TRendering, which makes the grid paint. Geometry is checked against
 * the pixels of that picture, while the order of the row numbers is read from drawnNumbers, which
 * the recording grid fills during the same painting. The picture must therefore be taken after the
 * last change under test and before drawnNumbers is read.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/components/gridx_fixture.h"

namespace zarn::uitest {

namespace {

class GridXPaintTest : public GridXTest {
 protected:
  TRecordingGridX& MakeNumberedGrid(int dataRows) {
    // Column 0 gets empty texts, so digits that show up there come from the numbering and not from
    // a cell's own text.
    std::vector<std::vector<std::string>> rows{{"", "Name"}};
    for (int row = 1; row <= dataRows; ++row) rows.push_back({"", "item " + std::to_string(row)});
    return MakeGrid(rows);
  }

  // Pixels of the font colour within [left, right) of the cell's rows.
  static int DarkPixels(const TRendering& picture, const RECT& cell, int left, int right) {
    // The comparison is exact, so a pixel blended with the background doesn't count. Callers rely
    // on zero or more than zero, not on a particular total.
    int count = 0;
    for (int y = cell.top; y < cell.bottom; ++y) {
      for (int x = left; x < right; ++x) count += picture.Pixel(x, y) == GetSysColor(COLOR_BTNTEXT);
    }
    return count;
  }
};

struct TMarkCase {
  const char* name;
  TSortops ops;
  int spacing;
  std::string caption;
  bool ascending;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const TMarkCase& c, std::ostream* os) { *os << c.name; }

class GridXMarkTest : public GridXPaintTest, public testing::WithParamInterface<TMarkCase> {};

TEST_P(GridXMarkTest, TheMarkStandsSpacingPixelsAfterTheCaption) {
  const TMarkCase& c = GetParam();
  TRecordingGridX& grid = MakeGrid({{"", "Other", c.caption}, {"", "1", "b"}, {"", "2", "a"}});
  // Wide enough for the caption, the spacing and the mark together, so the mark isn't cut off by
  // the column's edge.
  grid.SetColWidths(2, 150);
  grid.SetSortOps(c.ops);
  grid.SetSpacing(c.spacing);
  PressHeader(grid, 2);

  const TRendering picture(grid.Handle());
  const RECT cell = grid.CellRect(2, 0);
  // The caption starts one pixel inside the cell. With a caption 30 pixels wide and a spacing of
  // 10, the mark's left edge is expected at cell.left + 41.
  const int x = cell.left + 1 + CaptionWidth(grid, c.caption) + c.spacing;
  const auto mark = MarkAt(picture, x, cell.top + 2);
  // Saved before the assertion, because ASSERT_TRUE leaves the test at once on failure.
  if (!mark) picture.Save(std::string("mark_") + c.name + ".bmp");
  ASSERT_TRUE(mark.has_value()) << "no mark at " << x << "," << cell.top + 2 << ", picture saved";
  EXPECT_EQ(c.ascending, mark->ascending);
  // Nowhere else in the header row.
  const RECT before{0, 0, x, cell.bottom};
  EXPECT_FALSE(FindMark(picture, before).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Marks, GridXMarkTest,
    testing::Values(TMarkCase{"Ascending", soUponly, 10, "Name", true},
                    TMarkCase{"Descending", soDownOnly, 10, "Name", false},
                    TMarkCase{"OtherSpacing", soUponly, 3, "Name", true},
                    // "タスク名" in UTF-8.
                    TMarkCase{"JapaneseCaption", soDownOnly, 10,
                              "\xe3\x82\xbf\xe3\x82\xb9\xe3\x82\xaf\xe5\x90\x8d", false}),
    [](const testing::TestParamInfo<TMarkCase>& info) { return std::string(info.param.name); });

TEST_F(GridXPaintTest, NoMarkShowsBeforeTheFirstPress) {
  TRecordingGridX& grid = MakeNumberedGrid(3);
  const TRendering picture(grid.Handle());
  EXPECT_FALSE(FindMark(picture, RECT{0, 0, picture.Width(), grid.RowHeights(0)}).has_value());
}

TEST_F(GridXPaintTest, TheMarkKeepsTheCaptionAsItWasWhenSorted) {
  TRecordingGridX& grid = MakeNumberedGrid(3);
  grid.SetColWidths(1, 150);
  PressHeader(grid, 1);
  // Changing the caption after the press must not move the mark: it is still expected behind the
  // width of "Name", plus the 10 pixels of spacing that apply when none is set.
  grid.SetCells(1, 0, "A much longer header");
  const TRendering picture(grid.Handle());
  const RECT cell = grid.CellRect(1, 0);
  EXPECT_TRUE(MarkAt(picture, cell.left + 1 + CaptionWidth(grid, "Name") + 10, cell.top + 2).has_value());
}

TEST_F(GridXPaintTest, RowNumbersReadFromTheTopAfterASortAndSkipTheSumRow) {
  struct TCase {
    int sumRow;
    std::vector<std::string> numbers;
  };
  // The sum row leaves a gap instead of shifting the count: with row 3 as the sum row, the row
  // below it is still numbered 4.
  for (const TCase& c : {TCase{-1, {"1", "2", "3", "4", "5"}}, TCase{3, {"1", "2", "4", "5"}}}) {
    TRecordingGridX& grid = MakeNumberedGrid(5);
    grid.SetSumRow(c.sumRow);
    PressHeader(grid, 1);
    // Drops the numbers recorded by any painting before the picture, so that one pass is compared.
    grid.drawnNumbers.clear();
    const TRendering picture(grid.Handle());
    EXPECT_EQ(c.numbers, grid.drawnNumbers) << "sum row " << c.sumRow;
    // Hides this grid before the next case puts another one in the same window.
    grid.SetVisible(false);
  }
}

TEST_F(GridXPaintTest, TheRowNumberStandsRightAlignedHalfAnXFromTheEdge) {
  TRecordingGridX& grid = MakeNumberedGrid(1);
  const TRendering picture(grid.Handle());
  const RECT cell = grid.CellRect(0, 1);
  // Integer division, as pixels are whole: an "X" 7 pixels wide gives a margin of 3. The three
  // ranges checked below cover the cell from its left to its right edge without overlapping.
  const int margin = grid.Canvas().TextWidth("X") / 2;
  const int left = cell.right - grid.Canvas().TextWidth("1") - margin;
  EXPECT_LT(0, DarkPixels(picture, cell, left, cell.right - margin));
  EXPECT_EQ(0, DarkPixels(picture, cell, cell.left, left));
  EXPECT_EQ(0, DarkPixels(picture, cell, cell.right - margin, cell.right));
}

TEST_F(GridXPaintTest, WithoutNumberingNoNumberIsPaintedAndTurningItOnWidensColumnZero) {
  TRecordingGridX& grid = MakeNumberedGrid(3);
  grid.SetNumberingRow(false);
  grid.SetColWidths(0, 50);
  const TRendering picture(grid.Handle());
  EXPECT_TRUE(grid.drawnNumbers.empty());
  grid.SetNumberingRow(true);
  // The 50 set above doesn't survive: turning numbering on is expected to set the width to 32.
  EXPECT_EQ(32, grid.ColWidths(0));
}

TEST_F(GridXPaintTest, SuspendedPaintingPaintsNoCellUntilResumed) {
  TRecordingGridX& grid = MakeNumberedGrid(3);
  // A white background keeps the fill distinct from the font colour that DarkPixels looks for.
  grid.SetColor(RGB(255, 255, 255));
  grid.SuspendPainting();
  EXPECT_FALSE(grid.DefaultDrawing());
  const TRendering suspended(grid.Handle());
  EXPECT_TRUE(grid.drawnNumbers.empty());
  const RECT cell = grid.CellRect(1, 1);
  EXPECT_EQ(0, DarkPixels(suspended, cell, cell.left, cell.right));

  grid.ResumePainting();
  EXPECT_TRUE(grid.DefaultDrawing());
  const TRendering resumed(grid.Handle());
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), grid.drawnNumbers);
}

TEST_F(GridXPaintTest, OneResumeEndsAnyNumberOfSuspendsAndRestoresDefaultDrawing) {
  TRecordingGridX& grid = MakeNumberedGrid(2);
  grid.SuspendPainting();
  // The second suspend must not record the already switched-off default drawing as the state to
  // restore, or the resume would leave it off.
  grid.SuspendPainting();
  grid.ResumePainting();
  EXPECT_TRUE(grid.DefaultDrawing());
  const TRendering picture(grid.Handle());
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), grid.drawnNumbers);
}

TEST(SortMarkResources, AreEightByNinePixelsInSixteenColours) {
  for (const char* name : {"BBUP1", "BBDOWN1"}) {
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(2));  // RT_BITMAP
    ASSERT_NE(nullptr, found) << name;
    // A bitmap resource starts directly with its info header, as the file header of a .bmp isn't
    // stored in it, so the cast reads the dimensions in place.
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(nullptr, header) << name;
    EXPECT_EQ(8, header->biWidth) << name;
    EXPECT_EQ(9, header->biHeight) << name;
    EXPECT_EQ(4, header->biBitCount) << name;
    EXPECT_NE(nullptr, SortMarkBitmap(std::string(name) == "BBUP1")) << name;
  }
}

}  // namespace

}  // namespace zarn::uitest
