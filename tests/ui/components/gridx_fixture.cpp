/*
 * Builds the grids that the tests run on and reads back what they hold and show. MakeGrid fills a
 * grid from a table of texts and gives each data row an object that encodes its starting row
 * number, so RowIds can later tell where the rows went. Sort marks are found by comparing a
 * rendered picture, pixel by pixel, with two small patterns spelled out as characters.
 * CaptionWidth measures text in the grid's own font for tests that work out an expected column
 * width.
 */
#include "tests/ui/components/gridx_fixture.h"

#include "platform/ansi_text.h"
#include "platform/win32_handle.h"
#include "ui/framework/device_context.h"

namespace zarn::uitest {

namespace {

// The marks' pixels: '.' silver, 'd' dark grey, 'w' white.
const char* const kUpMark[] = {"........", "...dw...", "..d..w..", "..d..w..", ".d....w.",
                               ".d....w.", "d......w", "wwwwwwww", "........"};
const char* const kDownMark[] = {"........", "dddddddw", "d......w", ".d....w.", ".d....w.",
                                 "..d..w..", "..d..w..", "...dw...", "........"};

COLORREF ColorOf(char mark) {
  switch (mark) {
    case 'd':
      return RGB(0x80, 0x80, 0x80);
    case 'w':
      return RGB(0xFF, 0xFF, 0xFF);
    default:
      return RGB(0xC0, 0xC0, 0xC0);
  }
}

// The silver pixels around a mark must match too, so a mark on another background is not
// recognised.
bool Matches(const TRendering& picture, int x, int y, const char* const* rows) {
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 8; ++col) {
      if (picture.Pixel(x + col, y + row) != ColorOf(rows[row][col])) return false;
    }
  }
  return true;
}

// Stand-ins for the objects rows carry: never dereferenced, told apart by address.
char gTokens[1 << 17];

}  // namespace

// Notes the text and then lets the base class draw it, so the picture stays as it would be without
// the recording.
void TRecordingGridX::DrawRowNumber(TCanvas& canvas, const RECT& rect, const std::string& text) {
  drawnNumbers.push_back(text);
  TStringGridX::DrawRowNumber(canvas, rect, text);
}

TRecordingGridX& GridXTest::MakeGrid(const std::vector<std::vector<std::string>>& rows, int width,
                                     int height) {
  TCreateArgs args;
  args.x = 10;
  args.y = 10;
  args.width = width;
  args.height = height;
  TRecordingGridX& grid = Make<TRecordingGridX>(args);
  // The first row sets the column count, so the table must not be empty. A shorter later row
  // leaves its remaining cells unset.
  grid.SetColCount(static_cast<int>(rows.front().size()));
  grid.SetRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
      grid.SetCells(col, row, rows[row][col]);
    }
    if (row > 0) grid.SetObjects(0, row, ObjectOf(row));
  }
  return grid;
}

// The id is the offset into gTokens, which IdOf gets back by subtraction: id 42 is &gTokens[42].
// Ids must lie from 0 to 131,071.
void* GridXTest::ObjectOf(int id) { return &gTokens[id]; }

int GridXTest::IdOf(const void* object) {
  // A null object yields -1, which no valid id can be. Other pointers must come from ObjectOf.
  return object ? static_cast<int>(static_cast<const char*>(object) - gTokens) : -1;
}

std::vector<std::string> GridXTest::ColumnTexts(const TStringGrid& grid, int col) {
  std::vector<std::string> texts;
  for (int row = 1; row < grid.RowCount(); ++row) texts.push_back(grid.Cells(col, row));
  return texts;
}

std::vector<std::string> GridXTest::RowTexts(const TStringGrid& grid, int row) {
  std::vector<std::string> texts;
  for (int col = 0; col < grid.ColCount(); ++col) texts.push_back(grid.Cells(col, row));
  return texts;
}

std::vector<int> GridXTest::RowIds(const TStringGrid& grid) {
  std::vector<int> ids;
  for (int row = 1; row < grid.RowCount(); ++row) ids.push_back(IdOf(grid.Objects(0, row)));
  return ids;
}

void GridXTest::PressHeader(const TStringGrid& grid, int col, UINT message) {
  const RECT cell = grid.CellRect(col, 0);
  Click(grid.Handle(), (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, message);
}

int GridXTest::CaptionWidth(TStringGrid& grid, const std::string& text) {
  const LOGFONTW font = grid.Canvas().Font();
  UniqueFont handle(CreateFontIndirectW(&font));
  TMemoryDC dc;
  TSelectObject selected(dc.Handle(), handle.Get());
  RECT measured{};
  const std::wstring wide = WideOfTaskText(text);
  // DT_CALCRECT draws nothing and only sizes the rectangle to the text.
  DrawTextW(dc.Handle(), wide.c_str(), static_cast<int>(wide.size()), &measured, DT_CALCRECT);
  return measured.right - measured.left;
}

std::optional<TFoundMark> GridXTest::MarkAt(const TRendering& picture, int x, int y) {
  if (Matches(picture, x, y, kUpMark)) return TFoundMark{true, x, y};
  if (Matches(picture, x, y, kDownMark)) return TFoundMark{false, x, y};
  return std::nullopt;
}

std::optional<TFoundMark> GridXTest::FindMark(const TRendering& picture, const RECT& area) {
  // The bounds keep the 8 by 9 pattern wholly inside the area, so an area of exactly that size is
  // tried at one place. The topmost match wins, and the leftmost within a line.
  for (int y = area.top; y + 9 <= area.bottom; ++y) {
    for (int x = area.left; x + 8 <= area.right; ++x) {
      if (auto mark = MarkAt(picture, x, y)) return mark;
    }
  }
  return std::nullopt;
}

}  // namespace zarn::uitest
