/*
 * Checks TCanvas by drawing into a bitmap in memory and reading its pixels back. The fixture fills
 * the bitmap with a colour the drawing does not use, attaches the canvas and sets its brush and
 * font colours; Pixel and Count then tell painted areas from untouched ones. The tests cover
 * clipped and plain text, fills, bitmap copies and text measuring.
 */
#include "ui/framework/canvas.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/win32_handle.h"
#include "tests/ui/ui_fixture.h"
#include "ui/framework/device_context.h"

namespace zarn::uitest {

namespace {

// The three colours must stay different, or Count could not tell an untouched pixel from
// background or text.
constexpr COLORREF kUntouched = RGB(0, 255, 0);
constexpr COLORREF kBrush = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);

// A canvas on a 120 x 40 DIB first filled with kUntouched.
class CanvasTest : public UiTest {
 protected:
  // The bitmap has to be selected into the DC before the canvas draws, or the output would not
  // reach FBits.
  void SetUp() override {
    UiTest::SetUp();
    FBitmap.Reset(MakeBitmap(120, 40, &FBits));
    FSelected.emplace(FDC.Handle(), FBitmap.Get());
    // The DIB stores 0x00RRGGBB while COLORREF is 0x00BBGGRR. Green is the middle byte in both, so
    // this value equals kUntouched.
    for (int i = 0; i < 120 * 40; ++i) FBits[i] = 0x00FF00;
    canvas.Attach(FDC.Handle());
    canvas.SetBrushColor(kBrush);
    canvas.SetFontColor(kText);
  }
  // Undoes SetUp backwards: GDI does not delete a bitmap that is still selected into a DC, so the
  // selection goes before the bitmap.
  void TearDown() override {
    canvas.Detach();
    FSelected.reset();
    FBitmap.Reset();
    UiTest::TearDown();
  }

  // The pixel memory belongs to the returned bitmap, so bits is valid only as long as that handle.
  static HBITMAP MakeBitmap(int width, int height, DWORD** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, which the index y * 120 + x in Pixel
    // relies on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
  }

  COLORREF Pixel(int x, int y) {
    // GDI may batch its drawing; without the flush the memory could still hold the old pixels.
    GdiFlush();
    const DWORD value = FBits[y * 120 + x];
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }

  // Right and bottom are exclusive, as in GDI: {0, 0, 10, 10} covers 100 pixels.
  int Count(const RECT& area, COLORREF color) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) count += Pixel(x, y) == color;
    }
    return count;
  }

  TCanvas canvas;

 private:
  TMemoryDC FDC;
  UniqueBitmap FBitmap;
  std::optional<TSelectObject> FSelected;
  DWORD* FBits = nullptr;
};

TEST_F(CanvasTest, TextRectFillsItsRectangleAndClipsTheTextToIt) {
  const RECT rect{10, 5, 40, 30};
  canvas.TextRect(rect, 12, 8, "WWWWWWWWWWWW");
  // (10, 5) and (39, 29) are the first and last pixels inside, since 40 and 30 are already
  // outside.
  EXPECT_EQ(kBrush, Pixel(10, 5));
  EXPECT_EQ(kBrush, Pixel(39, 29));
  EXPECT_LT(0, Count(rect, kText));
  EXPECT_EQ(0, Count(rect, kUntouched));
  // Nothing outside the rectangle, where the long text would run on.
  EXPECT_EQ(120 * 40 - 30 * 25, Count({0, 0, 120, 40}, kUntouched));
}

TEST_F(CanvasTest, WriteTextPaintsTheTextOnTheBrushColour) {
  const SIZE size = canvas.TextExtent("Mg");
  canvas.WriteText(20, 6, "Mg");
  const RECT extent{20, 6, 20 + size.cx, 6 + size.cy};
  EXPECT_EQ(0, Count(extent, kUntouched));
  EXPECT_LT(0, Count(extent, kText));
  EXPECT_EQ(kUntouched, Pixel(19, 6));
  // The first column after the measured width, so the painted background may not be wider than
  // TextExtent says.
  EXPECT_EQ(kUntouched, Pixel(20 + size.cx, 6));
}

TEST_F(CanvasTest, FillRectUsesTheBrushColourAndFillSolidItsOwn) {
  canvas.SetBrushColor(RGB(1, 2, 3));
  canvas.FillRect({0, 0, 10, 10});
  canvas.FillSolid({10, 0, 20, 10}, RGB(4, 5, 6));
  EXPECT_EQ(100, Count({0, 0, 10, 10}, RGB(1, 2, 3)));
  EXPECT_EQ(100, Count({10, 0, 20, 10}, RGB(4, 5, 6)));
  // FillSolid must leave the canvas's own brush colour as it was.
  EXPECT_EQ(RGB(1, 2, 3), canvas.BrushColor());
}

TEST_F(CanvasTest, DrawCopiesTheBitmapPixelForPixel) {
  DWORD* bits = nullptr;
  UniqueBitmap picture(MakeBitmap(2, 2, &bits));
  // Four different values show up swapped rows, columns or colour bytes. The rows run from the
  // top, so bits[2] starts the second one and lands on (3, 5).
  bits[0] = 0x112233;
  bits[1] = 0x445566;
  bits[2] = 0x778899;
  bits[3] = 0xAABBCC;
  canvas.Draw(3, 4, picture.Get());
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), Pixel(3, 4));
  EXPECT_EQ(RGB(0x44, 0x55, 0x66), Pixel(4, 4));
  EXPECT_EQ(RGB(0x77, 0x88, 0x99), Pixel(3, 5));
  EXPECT_EQ(RGB(0xAA, 0xBB, 0xCC), Pixel(4, 5));
  EXPECT_EQ(kUntouched, Pixel(5, 5));
}

TEST_F(CanvasTest, MeasuresTextsInItsFont) {
  EXPECT_EQ(0, canvas.TextWidth(""));
  EXPECT_EQ(2 * canvas.TextWidth("W"), canvas.TextWidth("WW"));
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.Handle(), &metrics);
  EXPECT_EQ(metrics.tmHeight, canvas.TextHeight("X"));

  LOGFONTW bigger = canvas.Font();
  // Doubling keeps the sign, so the font grows whether lfHeight gives a cell height or a character
  // height.
  bigger.lfHeight *= 2;
  const int before = canvas.TextWidth("WWWW");
  canvas.SetFont(bigger);
  EXPECT_LT(before, canvas.TextWidth("WWWW"));
}

}  // namespace

}  // namespace zarn::uitest
