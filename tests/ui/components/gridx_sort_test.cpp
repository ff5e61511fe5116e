/*
 * Presses column headers of string grids and checks the resulting row order, the mark's direction
 * and that whole rows move together. Most tests build a table with MakeGrid, choose a sort option
 * and send a press, then read back the texts or the row ids kept as objects in column 0. Ids make
 * the order of equal keys visible, which texts alone can't show, and that order is held to the
 * exact steps of a quicksort that hands short ranges to a bubble sort. A plain copy of that
 * procedure supplies the expected order for larger tables, and a specially built table checks how
 * deep the sort recurses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/components/gridx_fixture.h"

namespace zarn::uitest {

namespace {

using TRows = std::vector<std::vector<std::string>>;

// A header row and one data row per key, the key in column 1.
TRows KeyTable(const std::vector<std::string>& keys) {
  // The key at index i lands in row i + 1, which is also the id MakeGrid gives that row.
  TRows rows{{"", "Key"}};
  for (const std::string& key : keys) rows.push_back({"", key});
  return rows;
}

std::vector<std::string> Reversed(std::vector<std::string> texts) {
  std::reverse(texts.begin(), texts.end());
  return texts;
}

class GridXSortTest : public GridXTest {};

TEST_F(GridXSortTest, BothSortsDescendingFirstThenAscendingWhicheverColumnIsPressed) {
  // The direction to come belongs to the grid, not to a column: the first press sorts column 1
  // descending, so the next one ascends although it falls on column 2.
  TRecordingGridX& grid = MakeGrid({{"", "Name", "Count"}, {"", "b", "2"}, {"", "c", "1"}, {"", "a", "3"}});
  PressHeader(grid, 1);
  EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), ColumnTexts(grid, 1));
  PressHeader(grid, 2);
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), ColumnTexts(grid, 2));
  PressHeader(grid, 2);
  EXPECT_EQ((std::vector<std::string>{"3", "2", "1"}), ColumnTexts(grid, 2));
}

struct TSortOpsCase {
  const char* name;
  TSortops ops;
  // Column 1 and the mark after each of two presses; no mark for none.
  std::vector<std::string> afterFirst;
  // An empty optional stands for no mark, which differs from false, a descending mark.
  std::optional<bool> firstMarkAscending;
  std::vector<std::string> afterSecond;
  std::optional<bool> secondMarkAscending;
};

void PrintTo(const TSortOpsCase& c, std::ostream* os) { *os << c.name; }

class GridXSortOpsTest : public GridXTest, public testing::WithParamInterface<TSortOpsCase> {};

TEST_P(GridXSortOpsTest, HeaderPressesSortAndMarkAsTheOptionSays) {
  const TSortOpsCase& c = GetParam();
  TRecordingGridX& grid = MakeGrid(KeyTable({"b", "c", "a"}));
  grid.SetSortOps(c.ops);
  // Stays valid through both presses, since sorting moves rows and leaves the header cell where it
  // is.
  const RECT header = grid.CellRect(1, 0);

  PressHeader(grid, 1);
  EXPECT_EQ(c.afterFirst, ColumnTexts(grid, 1));
  // A new picture is rendered after each press, as an earlier one would still show the old mark.
  const auto first = FindMark(TRendering(grid.Handle()), header);
  // Maps the found mark to its direction alone, since its position doesn't matter here, and keeps
  // "no mark" as an empty optional so both sides compare directly.
  EXPECT_EQ(c.firstMarkAscending, first ? std::optional<bool>(first->ascending) : std::nullopt);

  PressHeader(grid, 1);
  EXPECT_EQ(c.afterSecond, ColumnTexts(grid, 1));
  const auto second = FindMark(TRendering(grid.Handle()), header);
  EXPECT_EQ(c.secondMarkAscending, second ? std::optional<bool>(second->ascending) : std::nullopt);
}

const std::vector<std::string> kUp{"a", "b", "c"};
const std::vector<std::string> kDown{"c", "b", "a"};
// The order the tables start in. It is neither ascending nor descending, so a press that does
// nothing can't pass for a sort.
const std::vector<std::string> kUnsorted{"b", "c", "a"};

INSTANTIATE_TEST_SUITE_P(
    Options, GridXSortOpsTest,
    testing::Values(TSortOpsCase{"BothAlternatesStartingDescending", soBoth, kDown, false, kUp, true},
                    TSortOpsCase{"UpOnlyAlwaysAscends", soUponly, kUp, true, kUp, true},
                    TSortOpsCase{"DownOnlyAlwaysDescends", soDownOnly, kDown, false, kDown, false},
                    TSortOpsCase{"NoneNeitherSortsNorMarks", soNone, kUnsorted, std::nullopt, kUnsorted,
                                 std::nullopt}),
    [](const testing::TestParamInfo<TSortOpsCase>& info) { return std::string(info.param.name); });

struct TKeyOrderCase {
  const char* name;
  std::vector<std::string> texts;
  std::vector<std::string> ascending;
};

void PrintTo(const TKeyOrderCase& c, std::ostream* os) { *os << c.name; }

class GridXKeyOrderTest : public GridXTest, public testing::WithParamInterface<TKeyOrderCase> {};

TEST_P(GridXKeyOrderTest, AscendsByFoldedBytesAndDescendsInReverse) {
  const TKeyOrderCase& c = GetParam();
  TRecordingGridX& grid = MakeGrid(KeyTable(c.texts));
  grid.SetSortOps(soUponly);
  PressHeader(grid, 1);
  EXPECT_EQ(c.ascending, ColumnTexts(grid, 1));
  // The second sort starts from the ascending rows, not from the given order. The expected texts
  // are still the exact reverse, because rows with equal keys in these tables also have equal
  // texts.
  grid.SetSortOps(soDownOnly);
  PressHeader(grid, 1);
  EXPECT_EQ(Reversed(c.ascending), ColumnTexts(grid, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GridXKeyOrderTest,
    testing::Values(
        TKeyOrderCase{
            "CaseIsIgnored", {"cherry", "Banana", "apple"}, {"apple", "Banana", "cherry"}},
        // '_' lies between 'Z' and 'a': only a to z fold.
        TKeyOrderCase{"OnlyAToZFold", {"_x", "ax", "Zx"}, {"ax", "Zx", "_x"}},
        TKeyOrderCase{"NumbersSortAsText", {"9", "10", "2"}, {"10", "2", "9"}},
        TKeyOrderCase{"EmptyCellsComeFirst", {"b", "", "a", ""}, {"", "", "a", "b"}},
        TKeyOrderCase{"ABeginningComesBeforeTheLongerText", {"abc", "a", "ab"}, {"a", "ab", "abc"}},
        // Cells are UTF-8; keys are their Shift_JIS bytes, whose lead bytes
        // are above every ASCII byte ("あ").
        TKeyOrderCase{"BytesCompareUnsigned", {"\xe3\x81\x82", "z"}, {"z", "\xe3\x81\x82"}},
        // The trailing byte of "ビ" (0x72) folds to 0x52, below that of "ダ"
        // (0x60), though "ダ" comes first in UTF-8.
        TKeyOrderCase{"TrailingBytesFoldToo",
                      {"\xe3\x83\x80", "\xe3\x83\x93"},
                      {"\xe3\x83\x93", "\xe3\x83\x80"}},
        // Kanji come after kana in Shift_JIS ("漢" before "か" in UTF-8).
        TKeyOrderCase{"CodePageOrderNotUtf8Order",
                      {"\xe6\xbc\xa2", "\xe3\x81\x8b"},
                      {"\xe3\x81\x8b", "\xe6\xbc\xa2"}},
        // Characters the code page lacks ("这", "𠮷", emoji) still order
        // apart, each after the same text without it and after a real "?".
        TKeyOrderCase{
            "CharactersOutsideTheCodePageSortApart",
            {"\xf0\x9f\x98\x81", "a\xe8\xbf\x99", "?", "\xf0\x9f\x98\x80", "a", "\xf0\xa0\xae\xb7"},
            {"?", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x81", "\xf0\xa0\xae\xb7", "a",
             "a\xe8\xbf\x99"}}),
    [](const testing::TestParamInfo<TKeyOrderCase>& info) { return std::string(info.param.name); });

struct TEqualKeysCase {
  const char* name;
  std::vector<std::string> keys;
  std::vector<int> ascendingIds;
};

void PrintTo(const TEqualKeysCase& c, std::ostream* os) { *os << c.name; }

class GridXEqualKeysTest : public GridXTest, public testing::WithParamInterface<TEqualKeysCase> {};

// Worked out by hand from the quicksort's steps; a stable sort would give
// 2 4 6 1 3 5 7 for the first case.
TEST_P(GridXEqualKeysTest, EqualKeysEndInTheOrderTheQuickSortYields) {
  // For the first case the pivot is row 4's "a". The partition swaps rows 1 and 6, then rows 2 and
  // 4, giving 6 4 3 2 5 1 7 and the ranges 6 4 and 3 2 5 1 7. Both are short enough for the bubble
  // sort, which only moves 2 in front of 3, hence 6 4 2 3 5 1 7.
  const TEqualKeysCase& c = GetParam();
  TRecordingGridX& grid = MakeGrid(KeyTable(c.keys));
  grid.SetSortOps(soUponly);
  PressHeader(grid, 1);
  EXPECT_EQ(c.ascendingIds, RowIds(grid));

  // A second grid with the same starting order is needed, because the order of equal keys depends
  // on where the rows stood before the sort.
  TRecordingGridX& other = MakeGrid(KeyTable(c.keys));
  other.SetSortOps(soDownOnly);
  PressHeader(other, 1);
  std::vector<int> descending = c.ascendingIds;
  // Descending must mirror the ascending result row by row, ties included. For the first case that
  // is 7 1 5 3 2 4 6.
  std::reverse(descending.begin(), descending.end());
  EXPECT_EQ(descending, RowIds(other));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GridXEqualKeysTest,
    testing::Values(TEqualKeysCase{"TwoKeysOverSevenRows", {"b", "a", "b", "a", "b", "a", "b"}, {6, 4, 2, 3, 5, 1, 7}},
                    TEqualKeysCase{"ThreeKeysOverNineRows",
                                   {"c", "a", "b", "a", "c", "b", "a", "b", "c"},
                                   {7, 4, 2, 3, 8, 6, 9, 5, 1}},
                    TEqualKeysCase{"OneKeyOverSixRows", {"x", "x", "X", "x", "x", "X"}, {6, 5, 4, 3, 2, 1}},
                    TEqualKeysCase{"FiveRowsAreBubbleSortedStably", {"b", "a", "b", "a", "b"}, {2, 4, 1, 3, 5}}),
    [](const testing::TestParamInfo<TEqualKeysCase>& info) { return std::string(info.param.name); });

// The same procedure written plainly over (row, key) pairs, for larger tables.
using TEntries = std::vector<std::pair<int, std::string>>;

// Swaps neighbours until a pass makes no swap. Bounds are inclusive, and a range of one row or
// none ends after a pass without comparisons.
void PlainBubble(TEntries& t, int lo, int hi) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int r = lo; r < hi; ++r) {
      // Strictly greater, so equal keys never change places and short ranges stay stable.
      if (t[r].second > t[r + 1].second) {
        std::swap(t[r], t[r + 1]);
        swapped = true;
      }
    }
  }
}

// Sorts the inclusive range lo to hi. The shape of each step matters as much as the sorted result,
// since the tests compare how ties end up: another pivot, limit or comparison would give other
// ids.
void PlainQuick(TEntries& t, int lo, int hi) {
  // Up to five rows go to the bubble sort: 0 to 4 is a difference of 4, while 0 to 5 is
  // partitioned.
  if (hi - lo < 5) return PlainBubble(t, lo, hi);
  // A copy, because the swaps below can move the pivot's entry to another place.
  const std::string pivot = t[(lo + hi) / 2].second;
  int i = lo;
  int j = hi;
  while (i <= j) {
    while (t[i].second < pivot) ++i;
    while (t[j].second > pivot) --j;
    // Entries equal to the pivot are swapped too, which is what reorders ties. Both indexes move
    // on after a swap, so the loop also ends when all keys are equal.
    if (i <= j) std::swap(t[i++], t[j--]);
  }
  // Here j is below i. An entry left between them equals the pivot and is already in place, so
  // neither call includes it.
  PlainQuick(t, lo, j);
  PlainQuick(t, i, hi);
}

TEST_F(GridXSortTest, LargerTablesWithManyTiesMatchAPlainQuickSort) {
  // Folding leaves four distinct keys, "", "A", "B" and "AB", so even the small tables have ties.
  const std::vector<std::string> alphabet{"", "a", "A", "b", "B", "ab", "aB"};
  // A fixed seed yields the same tables on each run, so a failure can be repeated.
  std::mt19937 random(20240601);
  // Six rows is the smallest table that gets partitioned at all; the larger ones recurse through
  // several levels.
  for (const int count : {6, 11, 64, 333}) {
    std::vector<std::string> keys;
    TEntries entries;
    for (int i = 0; i < count; ++i) {
      keys.push_back(alphabet[random() % alphabet.size()]);
      std::string folded = keys.back();
      // The grid gets the key as written, while the plain sort compares bytes and needs it folded
      // beforehand. The cast to unsigned char keeps the argument within the range toupper accepts.
      for (char& ch : folded) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      entries.emplace_back(i + 1, folded);
    }
    // Works on inclusive bounds, so the last index is count - 1.
    PlainQuick(entries, 0, count - 1);
    std::vector<int> expected;
    for (const auto& entry : entries) expected.push_back(entry.first);

    TRecordingGridX& grid = MakeGrid(KeyTable(keys));
    grid.SetSortOps(soUponly);
    PressHeader(grid, 1);
    EXPECT_EQ(expected, RowIds(grid)) << count << " rows";
    grid.SetVisible(false);
  }
}

// Keys against the quicksort: in every range the middle entry, the pivot,
// holds the largest key, so each pass splits off a single row and a sort
// that recursed into both parts would go one level deeper per row.
std::vector<std::string> KeysAgainstTheQuickSort(int count) {
  std::vector<int> at(static_cast<size_t>(count));  // the row at each place of the key table
  for (int i = 0; i < count; ++i) at[static_cast<size_t>(i)] = i;
  // Indexed by the original row, unlike the table of places above. Ranks are handed out from the
  // largest down, following the swaps the sort will make. For 7 rows this gives 4 3 5 6 0 2 1: the
  // middle 6 goes last, and then 5 is in the middle of the remaining six.
  std::vector<int> rank(static_cast<size_t>(count));
  int next = count - 1;
  int hi = count - 1;
  // Stops once five rows remain, as such a range is bubble sorted and has no pivot.
  for (; hi >= 5; --hi) {
    const size_t middle = static_cast<size_t>(hi / 2);
    rank[static_cast<size_t>(at[middle])] = next--;
    // The partition swaps the pivot with the last entry and stops there.
    std::swap(at[middle], at[static_cast<size_t>(hi)]);
  }
  // The rows still left take the remaining ranks in falling order, so the bubble sort has them
  // fully reversed.
  for (int p = 0; p <= hi; ++p) rank[static_cast<size_t>(at[static_cast<size_t>(p)])] = next--;
  std::vector<std::string> keys;
  for (const int r : rank) {
    char key[16];
    // Keys are compared as text, so the padding to five digits is what makes their order match the
    // ranks; 16000 rows fit in it.
    std::snprintf(key, sizeof key, "%05d", r);
    keys.push_back(key);
  }
  return keys;
}

// Thread entry that sorts the data rows by column 1, leaving out the header in row 0. The creating
// thread waits meanwhile, so the grid is used by one thread at a time.
DWORD WINAPI SortAllRows(void* grid) {
  auto& sorted = *static_cast<TStringGridX*>(grid);
  sorted.SortRows(1, sorted.RowCount() - 1, 1);
  return 0;
}

// The sort runs on a thread of its own because its stack can be limited there. The flag given to
// CreateThread makes 64 KB the size reserved; without it the number would set just the initially
// committed part, and the reserve would stay at the program's default.
TEST(GridXDeepSort, ATableAgainstTheQuickSortSortsOnASmallStack) {
  const std::vector<std::string> keys = KeysAgainstTheQuickSort(16000);
  TStringGridX grid;
  grid.SetColCount(2);
  grid.SetRowCount(static_cast<int>(keys.size()) + 1);
  for (int row = 1; row < grid.RowCount(); ++row) grid.SetCells(1, row, keys[static_cast<size_t>(row - 1)]);
  std::vector<std::string> expected = keys;
  // The keys are all different, so there is a single correct order and a library sort can supply
  // it.
  std::sort(expected.begin(), expected.end());
  // One row per level would need some hundred times this stack.
  HANDLE thread = CreateThread(nullptr, 64 * 1024, SortAllRows, &grid, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  ASSERT_NE(nullptr, thread);
  // The grid lives on this thread's stack, so the worker must be done with it before the test goes
  // on.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, INFINITE));
  // Starts as a failure, so a call that doesn't fill it in can't look like a finished sort.
  DWORD exitCode = 1;
  GetExitCodeThread(thread, &exitCode);
  CloseHandle(thread);
  EXPECT_EQ(0u, exitCode);
  std::vector<std::string> sorted;
  for (int row = 1; row < grid.RowCount(); ++row) sorted.push_back(grid.Cells(1, row));
  EXPECT_EQ(expected, sorted);
}

TEST_F(GridXSortTest, EachRowKeepsItsObjectsAndTextsTogether) {
  const TRows rows{{"", "Name", "Count"}, {"", "b", "20"}, {"", "c", "30"}, {"", "a", "10"}, {"", "d", "40"}};
  TRecordingGridX& grid = MakeGrid(rows);
  // Row 3 holds "a", which the ascending second press brings to row 1. The object of column 2 is
  // therefore expected there at the end, which shows that objects outside column 0 travel too.
  grid.SetObjects(2, 3, ObjectOf(99));
  PressHeader(grid, 1);
  PressHeader(grid, 1);
  ASSERT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), ColumnTexts(grid, 1));
  for (int row = 1; row < grid.RowCount(); ++row) {
    // The id is the row's original position and indexes the source table directly, because the
    // header takes up index 0 there as well.
    const int id = IdOf(grid.Objects(0, row));
    EXPECT_EQ(rows[id][2], grid.Cells(2, row)) << "row " << row;
  }
  EXPECT_EQ(99, IdOf(grid.Objects(2, 1)));
}

TEST_F(GridXSortTest, APressOnTheNumberColumnSortsByTheTextsStoredThere) {
  // The stored texts differ from the numbers painted for these rows, 1 to 3 from the top. Sorting
  // by the painted numbers would leave x, y, z as they are.
  TRecordingGridX& grid = MakeGrid({{"", "Key"}, {"3", "x"}, {"1", "y"}, {"2", "z"}});
  grid.SetSortOps(soUponly);
  PressHeader(grid, 0);
  EXPECT_EQ((std::vector<std::string>{"y", "z", "x"}), ColumnTexts(grid, 1));
}

TEST_F(GridXSortTest, AGridWithOnlyTheHeaderRowTakesThePressAndShowsTheMark) {
  TRecordingGridX& grid = MakeGrid({{"", "Key"}});
  PressHeader(grid, 1);
  EXPECT_EQ(1, grid.RowCount());
  const auto mark = FindMark(TRendering(grid.Handle()), grid.CellRect(1, 0));
  ASSERT_TRUE(mark.has_value());
  // No option was set, so the first press counts as descending even with nothing to sort.
  EXPECT_FALSE(mark->ascending);
}

TEST_F(GridXSortTest, EveryMouseButtonPressesTheHeader) {
  TRecordingGridX& grid = MakeGrid(KeyTable({"b", "c", "a"}));
  PressHeader(grid, 1, WM_RBUTTONDOWN);
  EXPECT_EQ(kDown, ColumnTexts(grid, 1));
  PressHeader(grid, 1, WM_MBUTTONDOWN);
  EXPECT_EQ(kUp, ColumnTexts(grid, 1));
}

TEST_F(GridXSortTest, ADoubleClickOnAHeaderIsTwoPresses) {
  TRecordingGridX& grid = MakeGrid(KeyTable({"b", "c", "a"}));
  const RECT cell = grid.CellRect(1, 0);
  const LPARAM at = MAKELPARAM(cell.left + 5, cell.top + 5);
  SendMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, at);
  // Windows sends the second press of a double click as this message instead of another
  // WM_LBUTTONDOWN. It has to count as a press of its own for the rows to end up ascending.
  SendMessageW(grid.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(kUp, ColumnTexts(grid, 1));
}

TEST_F(GridXSortTest, APressOnAHeaderBorderSortsAndStartsTheResize) {
  TRecordingGridX& grid = MakeGrid(KeyTable({"b", "c", "a"}));
  // Adds column sizing to the options the grid already has; the drag below depends on it.
  grid.SetOptions(TGridOptions(grid.Options()).Include(goColSizing));
  const RECT cell = grid.CellRect(1, 0);
  SendMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.right, 5));
  SendMessageW(grid.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cell.right + 20, 5));
  SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(cell.right + 20, 5));
  EXPECT_EQ(kDown, ColumnTexts(grid, 1));
  // The drag moves 20 pixels from the border, so the column must grow by exactly that amount,
  // sorted or not.
  EXPECT_EQ(cell.right - cell.left + 20, grid.ColWidths(1));
}

TEST_F(GridXSortTest, SortRowsBeyondTheLastRowThrowsAndLeavesTheRows) {
  TRecordingGridX& grid = MakeGrid(KeyTable({"b", "c", "a"}));
  // The table has data rows 1 to 3, so 4 is the first row past the end. The range must be rejected
  // before a row has moved, as the checks below expect the starting order.
  EXPECT_THROW(grid.SortRows(1, 4, 1), EInvalidGridOperation);
  EXPECT_EQ(kUnsorted, ColumnTexts(grid, 1));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), RowIds(grid));
}

TEST_F(GridXSortTest, SortsMoreThan65535DataRows) {
  constexpr int kRows = 70000;
  std::vector<std::string> keys;
  for (int i = 0; i < kRows; ++i) {
    char key[16];
    // 7919 shares no factor with 70000, so the products modulo kRows hit each value from 0 to
    // 69999 once and the keys are shuffled without duplicates. The largest product is about 554
    // million and fits in an int.
    std::snprintf(key, sizeof key, "%06d", (i * 7919) % kRows);
    keys.push_back(key);
  }
  TRecordingGridX& grid = MakeGrid(KeyTable(keys));
  grid.SetSortOps(soUponly);
  PressHeader(grid, 1);
  const std::vector<std::string> sorted = ColumnTexts(grid, 1);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  // Samples rows across the whole table, including those past 65535, and looks up each one's
  // original key by its id to check that text and object stayed in the same row.
  for (int row = 1; row < grid.RowCount(); row += 997) {
    EXPECT_EQ(keys[static_cast<size_t>(IdOf(grid.Objects(0, row)) - 1)], grid.Cells(1, row));
  }
}

}  // namespace

}  // namespace zarn::uitest
