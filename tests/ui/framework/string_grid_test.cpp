/*
 * Drives a string grid through its methods and through window messages, then reads back cells,
 * selection, scroll position and pixels. Each test makes its own grid, and most give positions as
 * multiples of the column and row steps, so they depend on the default cell sizes. Row 0 and
 * column 0 are fixed: the current cell starts at (1, 1) and keys or clicks move it among the data
 * cells. The editor tests find the grid's child edit window and change it from outside, so its
 * notifications take the same path as a user's typing.
 */
#include "ui/framework/string_grid.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/win32_handle.h"
#include "tests/ui/ui_fixture.h"
#include "ui/framework/popup_menu.h"

namespace zarn::uitest {

namespace {

// The base grid's geometry: 64-pixel columns and 24-pixel rows, each with a
// one-pixel line after it.
constexpr int kColStep = 65;
// A step times an index is the first pixel of that cell while nothing is scrolled: kColStep * 2 +
// 5 = 135 lies five pixels inside column 2.
constexpr int kRowStep = 25;

// The using-declaration makes DeleteRow public here, so a test can call it directly.
class TTestGrid : public TStringGrid {
 public:
  using TStringGrid::DeleteRow;
};

class StringGridTest : public UiTest {
 protected:
  // The counts are set after the window exists. With the default height of 300 and 25-pixel row
  // steps, at most 12 rows fit, which the paging and painting tests build on.
  TTestGrid& MakeGrid(int cols, int rows, int width = 400, int height = 300) {
    TCreateArgs args;
    args.x = 10;
    args.y = 10;
    args.width = width;
    args.height = height;
    TTestGrid& grid = Make<TTestGrid>(args);
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
    return grid;
  }

  // Gives null while the grid has no edit child. A closed editor is hidden rather than destroyed,
  // so a handle found here doesn't prove that editing is going on; EditorMode tells that.
  static HWND Editor(const TStringGrid& grid) { return FindWindowExW(grid.Handle(), nullptr, L"Edit", nullptr); }

  // Setting the window text makes the edit control notify its parent as typing does, so one call
  // stands for one change by the user.
  static void SetEditorText(const TStringGrid& grid, const wchar_t* text) {
    SetWindowTextW(Editor(grid), text);
  }
};

// Arguments run column first, then row. Cell (2, 2) has an object but no text, which shows that
// the two are stored apart.
TEST_F(StringGridTest, EachCellKeepsItsOwnTextAndObject) {
  TTestGrid& grid = MakeGrid(4, 4);
  int first = 1;
  int second = 2;
  grid.SetCells(1, 2, "text");
  grid.SetObjects(1, 2, &first);
  grid.SetObjects(2, 2, &second);

  EXPECT_EQ("text", grid.Cells(1, 2));
  EXPECT_EQ(&first, grid.ObjectAs<int>(1, 2));
  EXPECT_EQ(&second, grid.Objects(2, 2));
  EXPECT_EQ("", grid.Cells(2, 2));
  EXPECT_EQ(nullptr, grid.Objects(1, 1));
}

// With three columns and rows the valid indexes are 0 to 2, so 3 and -1 are both outside.
// SetCol(0) throws for another reason: column 0 exists, but it is fixed and can't hold the current
// cell.
TEST_F(StringGridTest, ReadingOutsideTheGridGivesNothingAndWritingThereThrows) {
  TTestGrid& grid = MakeGrid(3, 3);
  EXPECT_EQ("", grid.Cells(3, 0));
  EXPECT_EQ(nullptr, grid.Objects(0, -1));
  EXPECT_THROW(grid.SetCells(0, 3, "x"), EInvalidGridOperation);
  EXPECT_THROW(grid.SetObjects(-1, 0, nullptr), EInvalidGridOperation);
  EXPECT_THROW(grid.SetRow(3), EInvalidGridOperation);
  EXPECT_THROW(grid.SetCol(0), EInvalidGridOperation);
}

TEST_F(StringGridTest, ColumnsAddedAfterWritingCanBeWrittenAndKeepTheOldCells) {
  TTestGrid& grid = MakeGrid(2, 3);
  int object = 0;
  grid.SetCells(1, 1, "kept");
  grid.SetColCount(6);
  grid.SetCells(5, 1, "new");
  grid.SetObjects(4, 1, &object);
  EXPECT_EQ("kept", grid.Cells(1, 1));
  EXPECT_EQ("new", grid.Cells(5, 1));
  EXPECT_EQ(&object, grid.Objects(4, 1));
  // Row 1 has grown to the full six cells, including those that were never written.
  EXPECT_EQ(6u, grid.RowCells(1).size());
}

TEST_F(StringGridTest, DefaultColWidthSetsEveryColumnAndNewColumnsTakeIt) {
  TTestGrid& grid = MakeGrid(3, 3);
  // A width of its own for column 1 shows that the new default replaces single settings too, not
  // just widths left alone.
  grid.SetColWidths(1, 100);
  grid.SetDefaultColWidth(32);
  grid.SetColCount(5);
  for (int col = 0; col < 5; ++col) EXPECT_EQ(32, grid.ColWidths(col)) << "column " << col;
}

TEST_F(StringGridTest, RowAssignmentCopiesTextsAndObjectsAndRepaintsTheWholeGrid) {
  TTestGrid& grid = MakeGrid(3, 4);
  int object = 0;
  grid.SetCells(0, 1, "a");
  grid.SetCells(2, 1, "c");
  grid.SetObjects(0, 1, &object);
  // Paints now and so empties the update region; what is invalid later then comes from the row
  // assignment alone.
  UpdateWindow(grid.Handle());

  // Cell (1, 1) was never written, so its empty text is copied as well and (1, 3) ends up empty.
  grid.SetRowCells(3, grid.RowCells(1));

  EXPECT_EQ("a", grid.Cells(0, 3));
  EXPECT_EQ("", grid.Cells(1, 3));
  EXPECT_EQ("c", grid.Cells(2, 3));
  EXPECT_EQ(&object, grid.Objects(0, 3));
  RECT update{};
  RECT client{};
  // FALSE asks for no background erase, so the query only reads the invalid area. It has to equal
  // the client area, not just the strip of row 3.
  GetUpdateRect(grid.Handle(), &update, FALSE);
  GetClientRect(grid.Handle(), &client);
  EXPECT_TRUE(EqualRect(&client, &update));
}

// Texts go into column 1 and objects into column 0, so the test sees both move. Deleting row 2 of
// rows 0 to 4 turns old row 3 into row 2 and old row 4 into row 3.
TEST_F(StringGridTest, DeleteRowMovesTheRowsBelowUpWithTheirObjects) {
  TTestGrid& grid = MakeGrid(2, 5);
  int objects[5] = {};
  for (int row = 0; row < 5; ++row) {
    grid.SetCells(1, row, "row " + std::to_string(row));
    grid.SetObjects(0, row, &objects[row]);
  }
  grid.DeleteRow(2);

  ASSERT_EQ(4, grid.RowCount());
  EXPECT_EQ("row 1", grid.Cells(1, 1));
  EXPECT_EQ("row 3", grid.Cells(1, 2));
  EXPECT_EQ(&objects[3], grid.Objects(0, 2));
  EXPECT_EQ("row 4", grid.Cells(1, 3));
  EXPECT_EQ(&objects[4], grid.Objects(0, 3));
}

// The point is in client pixels; an expected {-1, -1} means that no cell lies there.
struct TMouseCoordCase {
  const char* name;
  int x;
  int y;
  TGridCoord expected;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const TMouseCoordCase& c, std::ostream* os) { *os << c.name; }

class StringGridMouseCoordTest : public StringGridTest,
                                 public testing::WithParamInterface<TMouseCoordCase> {};

TEST_P(StringGridMouseCoordTest, MapsAClientPointToTheCellUnderIt) {
  TTestGrid& grid = MakeGrid(3, 4);
  const TMouseCoordCase& c = GetParam();
  EXPECT_EQ(c.expected, grid.MouseCoord(c.x, c.y));
  // Both start at 0, so a case that expects -1 also proves that MouseToCell writes its results
  // when the point misses the cells.
  int col = 0;
  int row = 0;
  grid.MouseToCell(c.x, c.y, col, row);
  EXPECT_EQ(c.expected, (TGridCoord{col, row}));
}

// The line after a cell belongs to that cell: x = 64 and y = 24 still give (0, 0). The last pixel
// of a 3 x 4 grid is x = 194, y = 99, which gives (2, 3).
INSTANTIATE_TEST_SUITE_P(
    Points, StringGridMouseCoordTest,
    testing::Values(TMouseCoordCase{"TopLeftCorner", 0, 0, {0, 0}},
                    TMouseCoordCase{"InsideADataCell", kColStep + 10, kRowStep * 2 + 3, {1, 2}},
                    TMouseCoordCase{"OnTheLineAfterACell", kColStep - 1, kRowStep - 1, {0, 0}},
                    TMouseCoordCase{"LastPixelOfTheLastCell", kColStep * 3 - 1, kRowStep * 4 - 1, {2, 3}},
                    TMouseCoordCase{"RightOfTheLastColumn", kColStep * 3 + 5, 5, {-1, -1}},
                    TMouseCoordCase{"BelowTheLastRow", 5, kRowStep * 4 + 5, {-1, -1}},
                    TMouseCoordCase{"LeftOfTheClientArea", -1, 5, {-1, -1}}),
    [](const testing::TestParamInfo<TMouseCoordCase>& info) { return std::string(info.param.name); });

// The fixed row stays on top while the others scroll. With top row 40, y = 26 is in row 40 and y =
// 1 still in row 0; row 41 starts at y = 50, and row 39, scrolled out of view, has an empty
// rectangle.
TEST_F(StringGridTest, MouseCoordAndCellRectFollowTheScrolledRows) {
  TTestGrid& grid = MakeGrid(3, 100);
  grid.SetTopRow(40);
  EXPECT_EQ((TGridCoord{1, 40}), grid.MouseCoord(kColStep + 1, kRowStep + 1));
  EXPECT_EQ((TGridCoord{1, 0}), grid.MouseCoord(kColStep + 1, 1));
  const RECT cell = grid.CellRect(1, 41);
  EXPECT_EQ(kColStep, cell.left);
  EXPECT_EQ(kRowStep * 2, cell.top);
  const RECT hidden = grid.CellRect(1, 39);
  EXPECT_TRUE(IsRectEmpty(&hidden));
}

TEST_F(StringGridTest, DefaultDrawingPaintsTheBackgroundBeforeOnDrawCell) {
  TTestGrid& grid = MakeGrid(3, 3);
  grid.SetFixedColor(RGB(10, 200, 30));
  grid.SetColor(RGB(250, 250, 240));
  std::vector<COLORREF> seen;
  grid.OnDrawCell = [&](TStringGrid& sender, int col, int row, const RECT& rect, TGridDrawState state) {
    // The pixel is read inside the handler, so the background must already be there when it is
    // called. Column 1 is passed over because (1, 1) is the current cell, whose background may
    // differ from the plain grid colour.
    if (row == 1 && (col == 0 || col == 2)) {
      seen.push_back(GetPixel(sender.Canvas().Handle(), rect.left + 3, rect.bottom - 2));
      EXPECT_EQ(col == 0, (state & gdFixed) != 0);
    }
  };
  // Making the picture paints the grid and so calls the handler; seen is filled once this line is
  // done.
  TRendering picture(grid.Handle());
  EXPECT_EQ((std::vector<COLORREF>{RGB(10, 200, 30), RGB(250, 250, 240)}), seen);
}

TEST_F(StringGridTest, DefaultDrawingWritesTheCellTextClippedToItsCell) {
  TTestGrid& grid = MakeGrid(4, 3);
  grid.SetColor(RGB(255, 255, 255));
  // Forty wide letters need far more than the 64 pixels of the column, so without clipping they
  // would run into column 3.
  grid.SetCells(2, 1, std::string(40, 'W'));
  TRendering picture(grid.Handle());
  const RECT cell = grid.CellRect(2, 1);
  // Counts the pure black pixels between two x positions over the height of the cell. The grid
  // colour is white, so black stands for text.
  const auto darkPixels = [&](int left, int right) {
    int count = 0;
    for (int x = left; x < right; ++x) {
      for (int y = cell.top; y < cell.bottom; ++y) count += picture.Pixel(x, y) == RGB(0, 0, 0);
    }
    return count;
  };
  // More than 20 black pixels show that the text was drawn at all; without this the zero below
  // would also hold for an empty picture.
  EXPECT_LT(20, darkPixels(cell.left, cell.right));
  // The next cell along, which the long text would cross unclipped.
  const RECT next = grid.CellRect(3, 1);
  EXPECT_EQ(0, darkPixels(next.left, next.right));
}

// The work of a paint has to depend on the window size, not on the row count, so both grids must
// raise OnDrawCell equally often.
TEST_F(StringGridTest, PaintingAHundredThousandRowsDrawsAsManyCellsAsAHundred) {
  std::vector<int> drawn;
  for (const int rows : {100, 100000}) {
    TTestGrid& grid = MakeGrid(12, rows);
    int count = 0;
    grid.OnDrawCell = [&count](TStringGrid&, int, int, const RECT&, TGridDrawState) { ++count; };
    TRendering picture(grid.Handle());
    drawn.push_back(count);
    // The next grid is made at the same place, so this one gets out of its way first.
    grid.SetVisible(false);
  }
  EXPECT_EQ(drawn[0], drawn[1]);
  // 400 x 300 pixels hold parts of 7 columns and 12 rows, scroll bars aside.
  EXPECT_GE(7 * 12, drawn[1]);
}

// The click asks for (2, 3) and is refused, so the current cell stays at (1, 1). The Down key then
// asks for (1, 2), which shows that it counts from the current cell and not from the refused one.
TEST_F(StringGridTest, OnSelectCellCanKeepTheCurrentCellWhereItIs) {
  TTestGrid& grid = MakeGrid(4, 4);
  std::vector<TGridCoord> asked;
  bool allow = false;
  grid.OnSelectCell = [&](TStringGrid&, TSelectCellEvent& event) {
    asked.push_back({event.col, event.row});
    event.canSelect = allow;
  };
  Click(grid.Handle(), kColStep * 2 + 5, kRowStep * 3 + 5);
  EXPECT_EQ((TGridCoord{1, 1}), (TGridCoord{grid.Col(), grid.Row()}));

  allow = true;
  PressKey(grid.Handle(), VK_DOWN);
  EXPECT_EQ((std::vector<TGridCoord>{{2, 3}, {1, 2}}), asked);
  EXPECT_EQ((TGridCoord{1, 2}), (TGridCoord{grid.Col(), grid.Row()}));
}

// Each case starts in column 2 of startRow, in a grid of 6 columns and 50 rows.
struct TKeyMoveCase {
  const char* name;
  WORD key;
  bool ctrl;
  int startRow;
  TGridCoord expected;
};

void PrintTo(const TKeyMoveCase& c, std::ostream* os) { *os << c.name; }

class StringGridKeyTest : public StringGridTest, public testing::WithParamInterface<TKeyMoveCase> {};

TEST_P(StringGridKeyTest, KeysMoveTheCurrentCellWithinTheDataCells) {
  TTestGrid& grid = MakeGrid(6, 50);
  grid.SetCol(2);
  grid.SetRow(GetParam().startRow);
  // The key messages carry no Ctrl state, so it is put into the thread's keyboard table, where the
  // high bit 0x80 means that a key is down.
  BYTE keys[256] = {};
  if (GetParam().ctrl) keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PressKey(grid.Handle(), GetParam().key);
  // The table outlives the test, so Ctrl is released again; otherwise later tests on this thread
  // would still see it held.
  BYTE released[256] = {};
  SetKeyboardState(released);

  EXPECT_EQ(GetParam().expected, (TGridCoord{grid.Col(), grid.Row()}));
  // The current row is always in view.
  const RECT cell = grid.CellRect(grid.Col(), grid.Row());
  EXPECT_FALSE(IsRectEmpty(&cell));
}

// Home and End change the column alone, and Ctrl adds the first or last data row. A page is longer
// than the way from row 5 to 1 or from 45 to 49, so both page cases end at the limit.
INSTANTIATE_TEST_SUITE_P(
    Keys, StringGridKeyTest,
    testing::Values(TKeyMoveCase{"Up", VK_UP, false, 20, {2, 19}},
                    TKeyMoveCase{"Down", VK_DOWN, false, 20, {2, 21}},
                    TKeyMoveCase{"Left", VK_LEFT, false, 20, {1, 20}},
                    TKeyMoveCase{"Right", VK_RIGHT, false, 20, {3, 20}},
                    TKeyMoveCase{"Home", VK_HOME, false, 20, {1, 20}},
                    TKeyMoveCase{"End", VK_END, false, 20, {5, 20}},
                    TKeyMoveCase{"CtrlHome", VK_HOME, true, 20, {1, 1}},
                    TKeyMoveCase{"CtrlEnd", VK_END, true, 20, {5, 49}},
                    TKeyMoveCase{"PageUpStopsAtTheFirstDataRow", VK_PRIOR, false, 5, {2, 1}},
                    TKeyMoveCase{"PageDownStopsAtTheLastRow", VK_NEXT, false, 45, {2, 49}}),
    [](const testing::TestParamInfo<TKeyMoveCase>& info) { return std::string(info.param.name); });

// The data cells are rows and columns 1 and 2. Up and Left at (1, 1) change nothing, and the
// second Down finds the current cell already in the last row.
TEST_F(StringGridTest, ArrowKeysStopAtTheFixedCellsAndTheLastRow) {
  TTestGrid& grid = MakeGrid(3, 3);
  PressKey(grid.Handle(), VK_UP);
  PressKey(grid.Handle(), VK_LEFT);
  EXPECT_EQ((TGridCoord{1, 1}), (TGridCoord{grid.Col(), grid.Row()}));
  PressKey(grid.Handle(), VK_DOWN);
  PressKey(grid.Handle(), VK_DOWN);
  EXPECT_EQ(2, grid.Row());
}

TEST_F(StringGridTest, ShiftClickSelectsABlockOnlyWithRangeSelect) {
  for (const bool rangeSelect : {true, false}) {
    TTestGrid& grid = MakeGrid(5, 5);
    TGridOptions options = grid.Options();
    // Range selection is on by default, so the first pass leaves the options as they are and the
    // second takes it out.
    if (!rangeSelect) options.Exclude(goRangeSelect);
    grid.SetOptions(options);
    Click(grid.Handle(), kColStep * 3 + 5, kRowStep * 4 + 5, WM_LBUTTONDOWN, MK_SHIFT);

    // The block runs from the old current cell (1, 1) to the clicked one (3, 4), given as left,
    // top, right, bottom. Without the option the clicked cell is the whole selection.
    const TGridRect expected = rangeSelect ? TGridRect{1, 1, 3, 4} : TGridRect{3, 4, 3, 4};
    EXPECT_EQ(expected, grid.Selection()) << "range select " << rangeSelect;
    EXPECT_EQ((TGridCoord{3, 4}), (TGridCoord{grid.Col(), grid.Row()}));
    grid.SetVisible(false);
  }
}

TEST_F(StringGridTest, DraggingABorderResizesOnlyWithTheSizingOption) {
  struct TCase {
    TGridOption option;
    int pressX, pressY, moveX, moveY;
    int expectedWidth, expectedHeight;
  };
  // Column 1 ends at x = 129, row 2 at y = 74.
  const TCase cases[] = {
      {goColSizing, 129, 10, 159, 10, 94, 24},
      {goRowSizing, 10, 74, 10, 64, 64, 14},
  };
  for (const TCase& c : cases) {
    for (const bool enabled : {true, false}) {
      TTestGrid& grid = MakeGrid(4, 4);
      TGridOptions options = grid.Options();
      if (enabled) options.Include(c.option);
      grid.SetOptions(options);
      SendMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.pressX, c.pressY));
      SendMessageW(grid.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.moveX, c.moveY));
      SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(c.moveX, c.moveY));
      // The dragged column 1 or row 2 is checked for its new size; in the other direction index 0
      // is read, which must keep its default.
      const int sized = c.option == goColSizing ? 1 : 2;
      EXPECT_EQ(enabled ? c.expectedWidth : 64, grid.ColWidths(sized == 1 ? 1 : 0)) << enabled;
      EXPECT_EQ(enabled ? c.expectedHeight : 24, grid.RowHeights(sized == 2 ? 2 : 0)) << enabled;
      grid.SetVisible(false);
    }
  }
}

// The sizing cursor is the grid's own: a child's request that the parent sees
// first (the editor's, say) keeps the child's cursor.
TEST_F(StringGridTest, TheSizingCursorShowsOverABorderOfTheGridItself) {
  TTestGrid& grid = MakeGrid(4, 4);
  grid.SetOptions(TGridOptions(grid.Options()).Include(goColSizing));
  const UniqueWindow child(CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 200, 100, 20, 20, grid.Handle(), nullptr,
                                           GetModuleHandleW(nullptr), nullptr));
  POINT border{129, 10};  // the end of column 1
  ClientToScreen(grid.Handle(), &border);
  // WM_SETCURSOR carries no position, so the real pointer has to stand on the border for the grid
  // to find it there.
  SetCursorPos(border.x, border.y);
  const HCURSOR sizing = LoadCursorA(nullptr, IDC_SIZEWE);
  for (const HWND under : {grid.Handle(), child.Get()}) {
    // Clears the cursor, so a sizing cursor left by the first pass can't count for the second.
    SetCursor(nullptr);
    SendMessageW(grid.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(under == grid.Handle(), GetCursor() == sizing) << (under == grid.Handle() ? "grid" : "child");
  }
}

// Row 0 is fixed, so the top row starts at 1 and one line down makes it 2. At the bottom the last
// row, 999, is the last visible one, hence 1000 - visible. The scroll bar position is the top row
// itself, with no offset.
TEST_F(StringGridTest, ScrollBarRequestsMoveTheTopRow) {
  TTestGrid& grid = MakeGrid(3, 1000);
  const int visible = grid.VisibleRowCount();
  ASSERT_LT(3, visible);
  const HWND window = grid.Handle();
  SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(2, grid.TopRow());
  SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(1000 - visible, grid.TopRow());
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  GetScrollInfo(window, SB_VERT, &info);
  EXPECT_EQ(1000 - visible, info.nPos);
  SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(1, grid.TopRow());
}

// Opening the editor reports nothing, each change reports the new text, and closing with Enter
// reports the final text once more. That is why "1,1=ab" is listed twice.
TEST_F(StringGridTest, EditorHandsEachChangeAndItsCloseToSetEditText) {
  TTestGrid& grid = MakeGrid(4, 4);
  grid.SetOptions(TGridOptions(grid.Options()).Include(goEditing));
  grid.SetCells(1, 1, "old");
  std::vector<std::string> edits;
  grid.OnSetEditText = [&](TStringGrid&, int col, int row, const std::string& value) {
    edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + value);
  };

  PressKey(grid.Handle(), VK_F2);
  ASSERT_TRUE(grid.EditorMode());
  const HWND editor = Editor(grid);
  ASSERT_NE(nullptr, editor);
  EXPECT_TRUE(IsWindowVisible(editor));
  SetEditorText(grid, L"a");
  SetEditorText(grid, L"ab");
  EXPECT_EQ("ab", grid.Cells(1, 1));

  TypeChar(editor, L'\r');
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_FALSE(IsWindowVisible(editor));
  EXPECT_EQ((std::vector<std::string>{"1,1=a", "1,1=ab", "1,1=ab"}), edits);
}

// The cell takes on each change while the editor is open, so Escape must put "old" back and not
// just close the editor.
TEST_F(StringGridTest, EscapeInTheEditorBringsBackTheOldText) {
  TTestGrid& grid = MakeGrid(4, 4);
  grid.SetOptions(TGridOptions(grid.Options()).Include(goEditing));
  grid.SetCells(1, 1, "old");
  grid.SetEditorMode(true);
  SetEditorText(grid, L"new");
  TypeChar(Editor(grid), 0x1B);
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_EQ("old", grid.Cells(1, 1));
}

// The typed character replaces the old text instead of being added to it.
TEST_F(StringGridTest, TypingOnTheGridOpensTheEditorWithWhatWasTyped) {
  TTestGrid& grid = MakeGrid(4, 4);
  grid.SetOptions(TGridOptions(grid.Options()).Include(goEditing));
  grid.SetCells(1, 1, "old");
  TypeChar(grid.Handle(), L'x');
  ASSERT_TRUE(grid.EditorMode());
  EXPECT_EQ("x", grid.Cells(1, 1));
}

// Editing is off unless goEditing is included, and then the edit window isn't even created.
TEST_F(StringGridTest, WithoutEditingNoKeyOpensTheEditor) {
  TTestGrid& grid = MakeGrid(4, 4);
  TypeChar(grid.Handle(), L'x');
  PressKey(grid.Handle(), VK_F2);
  TypeChar(grid.Handle(), L'\r');
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_EQ(nullptr, Editor(grid));
}

// The characters go to the edit window, yet the grid's handler must see them, both a plain letter
// and the Enter that closes the editor.
TEST_F(StringGridTest, EnterInTheEditorReachesTheGridsKeyPress) {
  TTestGrid& grid = MakeGrid(4, 4);
  grid.SetOptions(TGridOptions(grid.Options()).Include(goEditing));
  std::wstring keys;
  grid.OnKeyPress = [&keys](TStringGrid&, wchar_t& key) { keys += key; };
  grid.SetEditorMode(true);
  TypeChar(Editor(grid), L'q');
  TypeChar(Editor(grid), L'\r');
  EXPECT_EQ(L"q\r", keys);
}

// No plain button-down comes first, so the double-click message itself has to move the current
// cell to (2, 2).
TEST_F(StringGridTest, DoubleClickRaisesOnDblClickAndPressesTheCell) {
  TTestGrid& grid = MakeGrid(4, 4);
  int clicks = 0;
  grid.OnDblClick = [&clicks](TStringGrid&) { ++clicks; };
  SendMessageW(grid.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(kColStep * 2 + 5, kRowStep * 2 + 5));
  SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(kColStep * 2 + 5, kRowStep * 2 + 5));
  EXPECT_EQ(1, clicks);
  EXPECT_EQ((TGridCoord{2, 2}), (TGridCoord{grid.Col(), grid.Row()}));
}

// The handler's result decides: true means the request is dealt with and no menu opens, false
// passes it on to the popup menu. The handler is asked both times, but the host records a single
// opened menu.
TEST_F(StringGridTest, ContextMenuGoesToOnContextPopupThenToThePopupMenu) {
  TTestGrid& grid = MakeGrid(4, 4);
  TPopupMenu menu;
  AppendMenuW(menu.Handle(), MF_STRING, 100, L"Run");
  grid.SetPopupMenu(&menu);
  std::vector<POINT> requests;
  bool handle = true;
  grid.OnContextPopup = [&](TStringGrid&, const TContextMenuEvent& event) {
    requests.push_back(event.screenPos);
    return handle;
  };

  SendMessageW(grid.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.Handle()), MAKELPARAM(50, 60));
  EXPECT_TRUE(Host().openedMenus.empty());
  handle = false;
  SendMessageW(grid.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.Handle()), MAKELPARAM(50, 60));

  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(50, requests[0].x);
  EXPECT_EQ(60, requests[0].y);
  EXPECT_EQ((std::vector<HMENU>{menu.Handle()}), Host().openedMenus);
}

}  // namespace

}  // namespace zarn::uitest
