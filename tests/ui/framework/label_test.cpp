/*
 * Checks that TLabel sizes itself to its caption in its current font. The expected size is
 * measured independently with GDI in a memory DC and compared with the label's client area. One
 * test repeats the main window's legend at three DPI values; the other changes caption and font on
 * a live label and reads the width after each step.
 */
#include "ui/framework/label.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32_handle.h"
#include "tests/ui/ui_fixture.h"
#include "ui/framework/device_context.h"
#include "ui/framework/form.h"

namespace zarn::uitest {

namespace {

// The main window's legend, in its font, laid out for 96 DPI at 271 x 15.
constexpr wchar_t kLegend[] = L"実行回数 ｴﾗｰ：正常/ﾄｰﾀﾙ  ※実行ｴﾗｰ時は赤文字";

// The negative height asks for a character height in pixels: 12 at 96 DPI becomes 15 at 120 and 18
// at 144. The caller owns the font and must keep it while a label uses it.
UniqueFont WindowFontAt(int dpi) {
  LOGFONTW font{};
  font.lfHeight = -TForm::ScaleTo(12, dpi);
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfWeight = FW_NORMAL;
  lstrcpynW(font.lfFaceName, L"ＭＳ Ｐゴシック", LF_FACESIZE);
  return UniqueFont(CreateFontIndirectW(&font));
}

// The text's extent in the font, on one line, as a reader would need it.
SIZE ExtentOf(const std::wstring& text, HFONT font) {
  const TMemoryDC dc;
  // Declared after the DC, so the font is deselected before the DC goes.
  const TSelectObject selected(dc.Handle(), font);
  SIZE extent{};
  GetTextExtentPoint32W(dc.Handle(), text.c_str(), static_cast<int>(text.size()), &extent);
  return extent;
}

RECT BoundsInParent(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  // A RECT is converted as two points; the null source window means screen coordinates.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

class LabelDpiTest : public UiTest, public testing::WithParamInterface<int> {};

// At 120 DPI a size scaled from 96 DPI is 13 pixels short of the legend:
// its last character wrapped below the label's bottom.
TEST_P(LabelDpiTest, TheLegendShowsItsWholeTextOnOneLine) {
  const int dpi = GetParam();
  const UniqueFont font = WindowFontAt(dpi);
  TCreateArgs args;
  args.x = TForm::ScaleTo(95, dpi);
  args.y = TForm::ScaleTo(10, dpi);
  // Only a starting size, which may be too small for the legend; SetFont below has to make up the
  // difference.
  args.width = TForm::ScaleTo(271, dpi);
  args.height = TForm::ScaleTo(15, dpi);
  args.text = kLegend;
  TLabel& label = Make<TLabel>(args);
  label.SetFont(font.Get());

  const SIZE needed = ExtentOf(kLegend, font.Get());
  RECT client{};
  GetClientRect(label.Handle(), &client);
  // Measured on the client area, where the text is drawn.
  EXPECT_GE(client.right, needed.cx);
  EXPECT_GE(client.bottom, needed.cy);
  const RECT bounds = BoundsInParent(label.Handle());
  // Resizing must leave the top left corner where it was, so the label grows only to the right and
  // downwards.
  EXPECT_EQ(args.x, bounds.left);
  EXPECT_EQ(args.y, bounds.top);
  EXPECT_EQ(kLegend, label.Caption());
}

INSTANTIATE_TEST_SUITE_P(Dpis, LabelDpiTest, testing::Values(96, 120, 144),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Dpi"; });

class LabelTest : public UiTest {};

TEST_F(LabelTest, ANewCaptionOrFontResizesTheLabelToItsText) {
  const UniqueFont small = WindowFontAt(96);
  const UniqueFont large = WindowFontAt(144);
  TCreateArgs args;
  args.x = args.y = 0;
  args.width = 400;
  // Far wider than the two characters need, so the first check proves shrinking and the later ones
  // growing.
  args.height = 40;
  args.text = L"開始";
  TLabel& label = Make<TLabel>(args);
  label.SetFont(small.Get());
  // Reads the window anew on each call; a client area starts at 0, so its right edge is its width.
  auto width = [&label] {
    RECT client{};
    GetClientRect(label.Handle(), &client);
    return static_cast<int>(client.right);
  };
  EXPECT_EQ(ExtentOf(L"開始", small.Get()).cx, width()) << "shrunk to its text";
  label.SetCaption(kLegend);
  EXPECT_EQ(ExtentOf(kLegend, small.Get()).cx, width());
  // The caption stays the same here, so the new width comes from the font alone.
  label.SetFont(large.Get());
  EXPECT_EQ(ExtentOf(kLegend, large.Get()).cx, width());
}

}  // namespace

}  // namespace zarn::uitest
