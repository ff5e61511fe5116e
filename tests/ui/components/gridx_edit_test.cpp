/*
 * Drives a string grid through its editing paths with typed characters, key presses, header
 * presses and focus changes, then checks the cells, the current cell, the editor's state and the
 * events raised. Most tests start from the same small grid, whose texts name their own place, so a
 * text that lands in the wrong cell shows at once. While an edit is open, tests write straight
 * into the child Edit control and then end the edit in one of several ways. The row objects set by
 * the fixture show where rows went, independently of their texts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "tests/ui/components/gridx_fixture.h"

namespace zarn::uitest {

namespace {

// Four columns and five rows, the first of each fixed.
const std::vector<std::vector<std::string>> kGrid{{"", "A", "B", "C"},
                                                  {"", "a1", "b1", "c1"},
                                                  {"", "a2", "b2", "c2"},
                                                  {"", "a3", "b3", "c3"},
                                                  {"", "a4", "b4", "c4"}};

class GridXEditTest : public GridXTest {
 protected:
  // The current cell of the new grid is (1, 1), and tests that set no column or row rely on that.
  TRecordingGridX& MakeEditGrid() { return MakeGrid(kGrid); }

  // Searches the grid's direct children only and yields null when there is no Edit control among
  // them, so tests open the editor before they ask for it.
  static HWND Editor(const TStringGrid& grid) { return FindWindowExW(grid.Handle(), nullptr, L"Edit", nullptr); }

  static TGridCoord Current(const TStringGrid& grid) { return {grid.Col(), grid.Row()}; }
};

TEST(GridXConstruction, StartsWithItsDefaultPropertiesAndOptions) {
  TStringGridX grid;
  EXPECT_EQ(soBoth, grid.SortOps());
  EXPECT_EQ(10, grid.Spacing());
  EXPECT_EQ(-1, grid.SumRow());
  EXPECT_TRUE(grid.NumberingRow());
  EXPECT_EQ(mvHorizontal, grid.MoveDirection());
  EXPECT_TRUE(grid.NextCellOnReturn());
  EXPECT_EQ(32, grid.ColWidths(0));
  EXPECT_EQ(15, grid.DefaultRowHeight());
  EXPECT_EQ(15, grid.RowHeights(grid.RowCount() - 1));
  // The whole set is compared, so an extra default option fails as well as a missing one. Column
  // sizing, for instance, is not among the defaults.
  EXPECT_EQ((TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing}),
            grid.Options());
  for (int col = grid.FixedCols(); col < grid.ColCount(); ++col) EXPECT_TRUE(grid.TabStops(col)) << col;
}

struct TEnterCase {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
  // and underscores.
  const char* name;
  TMoveDirection direction;
  // Index of the sum row, or -1 for a grid without one.
  int sumRow;
  int tabStopOff;  // a column without tab stop, or -1
  TGridCoord from;
  TGridCoord to;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes,
// so it must stay in the namespace of the type.
void PrintTo(const TEnterCase& c, std::ostream* os) { *os << c.name; }

class GridXEnterTest : public GridXEditTest, public testing::WithParamInterface<TEnterCase> {};

TEST_P(GridXEnterTest, EnterMovesToTheNextCell) {
  const TEnterCase& c = GetParam();
  TRecordingGridX& grid = MakeEditGrid();
  grid.SetMoveDirection(c.direction);
  grid.SetSumRow(c.sumRow);
  if (c.tabStopOff >= 0) grid.SetTabStops(c.tabStopOff, false);
  grid.SetCol(c.from.col);
  grid.SetRow(c.from.row);
  TypeChar(grid.Handle(), L'\r');
  EXPECT_EQ(c.to, Current(grid));
  EXPECT_FALSE(grid.EditorMode());
}

// Coordinates are {col, row}. Without a sum row, Enter wraps from the last row, 4. With one, it
// wraps from the row just above: sum row 4 sends (3, 3) to (1, 1), and sum row 3 sends (2, 2) to
// (2, 1). From the sum row on there is no wrap to the top: (2, 3) goes on to (2, 4), which stays
// put, and going across from (3, 4) returns to column 1 of the same row.
INSTANTIATE_TEST_SUITE_P(
    Moves, GridXEnterTest,
    testing::Values(TEnterCase{"AcrossToTheNextColumn", mvHorizontal, -1, -1, {1, 1}, {2, 1}},
                    TEnterCase{"AcrossFromTheLastColumnToTheNextRow", mvHorizontal, -1, -1, {3, 2}, {1, 3}},
                    TEnterCase{"AcrossWrapsFromTheLastCell", mvHorizontal, -1, -1, {3, 4}, {1, 1}},
                    TEnterCase{"AcrossWrapsAboveTheSumRow", mvHorizontal, 4, -1, {3, 3}, {1, 1}},
                    TEnterCase{"AcrossSkipsColumnsWithoutTabStop", mvHorizontal, -1, 2, {1, 1}, {3, 1}},
                    TEnterCase{"AcrossOnTheLastRowBelowTheWrapRowStays", mvHorizontal, 4, -1, {3, 4}, {1, 4}},
                    TEnterCase{"DownToTheNextRow", mvVertical, -1, -1, {2, 1}, {2, 2}},
                    TEnterCase{"DownWrapsFromTheLastRow", mvVertical, -1, -1, {2, 4}, {2, 1}},
                    TEnterCase{"DownWrapsAboveTheSumRow", mvVertical, 3, -1, {2, 2}, {2, 1}},
                    TEnterCase{"DownFromTheSumRowGoesOn", mvVertical, 3, -1, {2, 3}, {2, 4}},
                    TEnterCase{"DownOnTheLastRowBelowTheWrapRowStays", mvVertical, 3, -1, {2, 4}, {2, 4}}),
    [](const testing::TestParamInfo<TEnterCase>& info) { return std::string(info.param.name); });

TEST_F(GridXEditTest, EnterDoesNotReachTheBaseGridsKeyPress) {
  TRecordingGridX& grid = MakeEditGrid();
  std::wstring keys;
  grid.OnKeyPress = [&keys](TStringGrid&, wchar_t& key) { keys += key; };
  TypeChar(grid.Handle(), L'\r');
  EXPECT_EQ(L"", keys);
  EXPECT_EQ((TGridCoord{2, 1}), Current(grid));

  // With the option off, the same key does reach the handler, opens the editor and leaves the
  // current cell where it was.
  grid.SetNextCellOnReturn(false);
  TypeChar(grid.Handle(), L'\r');
  EXPECT_EQ(L"\r", keys);
  EXPECT_EQ((TGridCoord{2, 1}), Current(grid));
  EXPECT_TRUE(grid.EditorMode());
}

TEST_F(GridXEditTest, EnterWhileEditingStoresTheTextAndMovesOn) {
  TRecordingGridX& grid = MakeEditGrid();
  grid.SetEditorMode(true);
  SetWindowTextW(Editor(grid), L"new");
  // The character goes to the editor, not the grid, as the editor is what receives typing during
  // an edit.
  TypeChar(Editor(grid), L'\r');
  EXPECT_EQ("new", grid.Cells(1, 1));
  EXPECT_EQ((TGridCoord{2, 1}), Current(grid));
  EXPECT_FALSE(grid.EditorMode());
}

TEST_F(GridXEditTest, LosingTheFocusWhileEditingRaisesOnAfterSetEditTextFirst) {
  TRecordingGridX& grid = MakeEditGrid();
  std::vector<std::string> events;
  grid.OnAfterSetEditText = [&](TStringGridX& sender, int col, int row, const std::string& value) {
    // The editor's state is read inside the handler, so the word "editing" in the expected event
    // proves that it was raised before the editor closed.
    events.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + value +
                     (sender.EditorMode() ? " editing" : " closed"));
  };
  grid.SetCol(2);
  grid.SetEditorMode(true);
  SetWindowTextW(Editor(grid), L"typed");
  SetFocus(HostHandle());
  EXPECT_EQ((std::vector<std::string>{"2,1=typed editing"}), events);
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_EQ("typed", grid.Cells(2, 1));
}

// An edit still open when rows move or cells are emptied must not end
// afterwards: its text would land in whatever row then stands at its place.
TEST_F(GridXEditTest, AHeaderPressStoresTheOpenEditInItsOwnRowBeforeTheRowsMove) {
  TRecordingGridX& grid = MakeEditGrid();
  grid.SetEditorMode(true);
  SetWindowTextW(Editor(grid), L"a0");
  PressHeader(grid, 1);
  EXPECT_FALSE(grid.EditorMode());
  // "a0" still sorts lowest, so the descending order ends with it and the ids read 4, 3, 2, 1. Had
  // the text been stored after the move, it would have landed in row 1, which by then belongs to
  // id 4.
  EXPECT_EQ((std::vector<std::string>{"a4", "a3", "a2", "a0"}), ColumnTexts(grid, 1));
  EXPECT_EQ((std::vector<int>{4, 3, 2, 1}), RowIds(grid));
}

TEST_F(GridXEditTest, ClearCellsEndsTheOpenEditSoItsTextDoesNotComeBack) {
  TRecordingGridX& grid = MakeEditGrid();
  std::vector<std::string> events;
  grid.OnAfterSetEditText = [&](TStringGridX&, int col, int row, const std::string& value) {
    events.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + value);
  };
  grid.SetRow(2);
  grid.SetEditorMode(true);
  SetWindowTextW(Editor(grid), L"typed");
  grid.ClearCells(false, false);
  EXPECT_FALSE(grid.EditorMode());
  // Moving the focus would end an edit that was still open. The cell must stay empty and the
  // single event, raised as ClearCells closed the editor, must not be followed by a second.
  SetFocus(HostHandle());
  EXPECT_EQ("", grid.Cells(1, 2));
  EXPECT_EQ((std::vector<std::string>{"1,2=typed"}), events);
}

// An input method hands a confirmed word over as characters queued for the
// grid; the first opens the editor, the others must follow it there.
TEST_F(GridXEditTest, EveryCharacterOfABurstReachesTheEditor) {
  TRecordingGridX& grid = MakeEditGrid();
  std::wstring keys;
  grid.OnKeyPress = [&keys](TStringGrid&, wchar_t& key) { keys += key; };
  SetFocus(grid.Handle());
  const std::wstring word = L"定時x";
  // Posting queues all the characters for the grid before the first is handled. Sending them would
  // not show the case, since here the later ones are still addressed to the grid when the editor
  // is already open.
  for (const wchar_t ch : word) PostMessageW(grid.Handle(), WM_CHAR, ch, 1);
  Pump();
  ASSERT_TRUE(grid.EditorMode());
  EXPECT_EQ(word, keys);
  // Leaving the editor stores its text, which can then be compared in the encoding the cells use.
  SetFocus(HostHandle());
  EXPECT_EQ(TaskTextOfWide(word), grid.Cells(1, 1));
}

struct TDeleteCase {
  const char* name;
  WORD key;
  bool editing;
  // Whether the key is expected to empty cell (2, 2).
  bool emptied;
};

void PrintTo(const TDeleteCase& c, std::ostream* os) { *os << c.name; }

class GridXDeleteTest : public GridXEditTest, public testing::WithParamInterface<TDeleteCase> {};

TEST_P(GridXDeleteTest, DeleteAndBackspaceEmptyTheCellOnlyWhenEditingIsAllowed) {
  const TDeleteCase& c = GetParam();
  TRecordingGridX& grid = MakeEditGrid();
  // An edit of (2, 1) is the record the event carries afterwards.
  grid.SetCol(2);
  grid.SetEditorMode(true);
  SetWindowTextW(Editor(grid), L"typed");
  // The arrow key ends the edit of (2, 1) and moves to (2, 2). The handler is attached only
  // afterwards, so the event of that edit is not recorded.
  PressKey(Editor(grid), VK_DOWN);
  ASSERT_EQ((TGridCoord{2, 2}), Current(grid));
  std::vector<std::string> events;
  grid.OnAfterSetEditText = [&](TStringGridX&, int col, int row, const std::string& value) {
    events.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + value);
  };
  if (!c.editing) grid.SetOptions(TGridOptions(grid.Options()).Exclude(goEditing));

  PressKey(grid.Handle(), c.key);

  EXPECT_EQ(c.emptied ? "" : "b2", grid.Cells(2, 2));
  // The event names the cell and text of the last edit, (2, 1) and "typed", and not the cell just
  // emptied. When editing is off there is no event at all.
  EXPECT_EQ(c.emptied ? std::vector<std::string>{"2,1=typed"} : std::vector<std::string>{}, events);
}

INSTANTIATE_TEST_SUITE_P(Keys, GridXDeleteTest,
                         testing::Values(TDeleteCase{"Delete", VK_DELETE, true, true},
                                         TDeleteCase{"Backspace", VK_BACK, true, true},
                                         TDeleteCase{"DeleteWithoutEditing", VK_DELETE, false, false},
                                         TDeleteCase{"BackspaceWithoutEditing", VK_BACK, false, false}),
                         [](const testing::TestParamInfo<TDeleteCase>& info) { return std::string(info.param.name); });

TEST_F(GridXEditTest, DeleteWhileTheEditorIsOpenLeavesTheCellToTheEditor) {
  TRecordingGridX& grid = MakeEditGrid();
  grid.SetEditorMode(true);
  int events = 0;
  grid.OnAfterSetEditText = [&events](TStringGridX&, int, int, const std::string&) { ++events; };
  // The key is aimed at the grid itself although the editor is open; the grid must then neither
  // empty the cell nor raise the event.
  PressKey(grid.Handle(), VK_DELETE);
  EXPECT_EQ("a1", grid.Cells(1, 1));
  EXPECT_EQ(0, events);
}

TEST_F(GridXEditTest, ClearCellsKeepsTheHeaderColumnZeroAndEveryObject) {
  TRecordingGridX& grid = MakeEditGrid();
  grid.SetCells(0, 2, "zero");
  grid.SetObjects(2, 3, ObjectOf(42));
  grid.SetColWidths(2, 77);
  // With both flags false the header row and column 0 keep their texts. Objects, the column width
  // and the row count are checked too, because only texts may go.
  grid.ClearCells(false, false);

  EXPECT_EQ(kGrid[0], RowTexts(grid, 0));
  EXPECT_EQ("zero", grid.Cells(0, 2));
  for (int row = 1; row < 5; ++row) {
    for (int col = 1; col < 4; ++col) EXPECT_EQ("", grid.Cells(col, row)) << col << "," << row;
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), RowIds(grid));
  EXPECT_EQ(42, IdOf(grid.Objects(2, 3)));
  EXPECT_EQ(5, grid.RowCount());
  EXPECT_EQ(77, grid.ColWidths(2));
  EXPECT_TRUE(grid.DefaultDrawing());
}

TEST_F(GridXEditTest, ClearCellsWithFixedCellsEmptiesEveryText) {
  TRecordingGridX& grid = MakeEditGrid();
  grid.SetCells(0, 2, "zero");
  grid.ClearCells(true, true);
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 4; ++col) EXPECT_EQ("", grid.Cells(col, row)) << col << "," << row;
  }
  // Even when the fixed cells are emptied as well, the objects in column 0 remain, so the rows can
  // still be identified.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), RowIds(grid));
}

TEST_F(GridXEditTest, DeleteRowMovesTheRowsBelowUp) {
  TRecordingGridX& grid = MakeEditGrid();
  // Row 3 moves up to row 2 together with its object, so the ids go from 1, 2, 3, 4 to 1, 3, 4.
  grid.DeleteRow(2);
  EXPECT_EQ(4, grid.RowCount());
  EXPECT_EQ((std::vector<std::string>{"a1", "a3", "a4"}), ColumnTexts(grid, 1));
  EXPECT_EQ((std::vector<int>{1, 3, 4}), RowIds(grid));
}

}  // namespace

}  // namespace zarn::uitest
