/*
 * Checks the cell editor of TStringGrid, a system EDIT control inside the grid. The fixture opens
 * it on cell (2, 2) holding "b2", and the tests send messages straight to the editor window. Keys
 * that leave the cell must move the grid's selection; the others must act on the text. Further
 * tests cover the grid's key handler, the dialog code and painting.
 */
#include "ui/framework/inplace_edit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/framework/string_grid.h"

namespace zarn::uitest {

namespace {

// The editor is a system EDIT whose messages pass through the window layer
// first: what the layer does not take must still reach the control.
class InplaceEditTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TCreateArgs args;
    args.x = 10;
    args.y = 10;
    args.width = 400;
    args.height = 300;
    FGrid = &Make<TStringGrid>(args);
    // Adds editing to the options the grid already has.
    FGrid->SetOptions(TGridOptions(FGrid->Options()).Include(goEditing));
    // Text and position come before SetEditorMode, so the editor opens on cell (2, 2) with "b2" in
    // it.
    FGrid->SetCells(2, 2, "b2");
    FGrid->SetCol(2);
    FGrid->SetRow(2);
    FGrid->SetEditorMode(true);
    ASSERT_NE(nullptr, Editor());
    // The caret after the text, nothing selected.
    SendMessageW(Editor(), EM_SETSEL, 2, 2);
  }

  HWND Editor() const { return FindWindowExW(FGrid->Handle(), nullptr, L"Edit", nullptr); }
  TGridCoord Current() const { return {FGrid->Col(), FGrid->Row()}; }
  // The start of the selection is the caret's place only while nothing is selected.
  int Caret() const {
    DWORD start = 0;
    SendMessageW(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
  }

  TStringGrid* FGrid = nullptr;
};

// The fields text and caret matter only when current is (2, 2); the cases that leave the cell fill
// them with an empty text and 0.
struct TEditorKeyCase {
  const char* name;
  UINT message;  // WM_KEYDOWN or WM_CHAR
  WPARAM key;
  TGridCoord current;  // (2, 2) when the key stays in the editor
  const wchar_t* text;
  int caret;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const TEditorKeyCase& c, std::ostream* os) { *os << c.name; }

class InplaceEditKeyTest : public InplaceEditTest, public testing::WithParamInterface<TEditorKeyCase> {};

TEST_P(InplaceEditKeyTest, KeysThatLeaveTheCellGoToTheGridTheRestToTheEdit) {
  const TEditorKeyCase& c = GetParam();
  // Sent directly, without TranslateMessage, so a WM_KEYDOWN brings no WM_CHAR after it; the
  // typing case sends WM_CHAR itself.
  SendMessageW(Editor(), c.message, c.key, 1);
  EXPECT_EQ(c.current, Current());
  // After a move there is no text of cell (2, 2) left to compare.
  if (c.current != TGridCoord{2, 2}) return;
  EXPECT_TRUE(FGrid->EditorMode());
  wchar_t text[16]{};
  GetWindowTextW(Editor(), text, 16);
  EXPECT_EQ(std::wstring(c.text), text);
  EXPECT_EQ(c.caret, Caret());
}

// Coordinates are column, then row. The caret starts at 2, behind "b2": Left takes it to 1, Home
// to 0, and a typed x gives "b2x" with the caret at 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, InplaceEditKeyTest,
    testing::Values(TEditorKeyCase{"UpMovesToTheCellAbove", WM_KEYDOWN, VK_UP, {2, 1}, L"", 0},
                    TEditorKeyCase{"PageDownMovesToTheLastRow", WM_KEYDOWN, VK_NEXT, {2, 4}, L"", 0},
                    TEditorKeyCase{"LeftMovesTheCaret", WM_KEYDOWN, VK_LEFT, {2, 2}, L"b2", 1},
                    TEditorKeyCase{"HomeWithoutCtrlMovesTheCaret", WM_KEYDOWN, VK_HOME, {2, 2}, L"b2", 0},
                    TEditorKeyCase{"ACharacterIsTyped", WM_CHAR, L'x', {2, 2}, L"b2x", 3}),
    [](const testing::TestParamInfo<TEditorKeyCase>& info) { return std::string(info.param.name); });

TEST_F(InplaceEditTest, ACharacterTheGridsKeyPressChangesIsTypedAsChanged) {
  // The handler gets the key by reference, so what it writes there is what the editor types.
  FGrid->OnKeyPress = [](TStringGrid&, wchar_t& key) {
    if (key == L'a') key = L'A';
  };
  SendMessageW(Editor(), WM_CHAR, L'a', 1);
  // Read from the grid while the editor is still open, so typing must reach the cell at once.
  EXPECT_EQ("b2A", FGrid->Cells(2, 2));
}

TEST_F(InplaceEditTest, TheEditorAsksForEveryKeyAndKeepsWhatTheEditAsksFor) {
  const auto code = SendMessageW(Editor(), WM_GETDLGCODE, 0, 0);
  EXPECT_EQ(DLGC_WANTALLKEYS, code & DLGC_WANTALLKEYS);
  // This bit is the EDIT control's own answer; the layer has to add its bit to that answer, not
  // replace it.
  EXPECT_EQ(DLGC_HASSETSEL, code & DLGC_HASSETSEL);
}

// A system control left to paint itself: its text shows, and a WM_PAINT
// leaves nothing to paint.
TEST_F(InplaceEditTest, TheEditPaintsItsText) {
  // Counts the pixels that differ from the window background, whatever their colour.
  auto inkPixels = [this] {
    const TRendering picture(Editor());
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    int ink = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) ink += picture.Pixel(x, y) != background;
    }
    return ink;
  };
  SetWindowTextW(Editor(), L"");
  const int blank = inkPixels();
  SetWindowTextW(Editor(), L"WWWW");
  // Without a selection no highlight is counted as ink.
  SendMessageW(Editor(), EM_SETSEL, 4, 4);
  EXPECT_GT(inkPixels(), blank + 20);

  InvalidateRect(Editor(), nullptr, TRUE);
  UpdateWindow(Editor());
  // A WM_PAINT handler that did not validate the window would leave an update region here.
  EXPECT_FALSE(GetUpdateRect(Editor(), nullptr, FALSE));
}

}  // namespace

}  // namespace zarn::uitest
