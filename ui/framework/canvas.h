#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/win32_handle.h"
#include "ui/framework/device_context.h"

namespace zarn {

// Drawing on a DC with a font, a font colour and a brush colour that persist
// across the DCs it is attached to. Texts are UTF-8, as a task's texts are
// held, so that every character shows.
// The brush is solid: it fills rectangles and text backgrounds.
class TCanvas {
 public:
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The canvas draws on dc (not owned) until detached; its font is selected
  // into dc meanwhile.
  void Attach(HDC dc);
  void Detach();
  HDC Handle() const { return FHandle; }

  void SetFont(const LOGFONTW& font);
  const LOGFONTW& Font() const { return FLogFont; }
  HFONT FontHandle() const { return FFont.Get(); }

  COLORREF FontColor() const { return FFontColor; }
  void SetFontColor(COLORREF color) { FFontColor = color; }
  COLORREF BrushColor() const { return FBrushColor; }
  void SetBrushColor(COLORREF color) { FBrushColor = color; }

  void FillRect(const RECT& rect);
  SIZE TextExtent(std::string_view text) const;
  int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) const { return TextExtent(text).cy; }

  // Text on a background of the brush colour, not clipped.
  void WriteText(int x, int y, std::string_view text);
  // rect filled with the brush colour, then the text at (x, y) clipped to rect.
  void TextRect(const RECT& rect, int x, int y, std::string_view text);
  // The bitmap copied as it is, its top-left corner at (x, y).
  void Draw(int x, int y, HBITMAP bitmap);
  void DrawFocusRect(const RECT& rect);
  // A rectangle in a colour of its own, leaving the brush colour alone.
  void FillSolid(const RECT& rect, COLORREF color);

 private:
  HDC Checked() const;

  HDC FHandle = nullptr;
  LOGFONTW FLogFont{};
  UniqueFont FFont;
  std::optional<TSelectObject> FFontSelection;
  COLORREF FFontColor;
  COLORREF FBrushColor;
};

// Attaches a canvas to a DC for a scope, then back to the DC it had.
class TCanvasAttachment {
 public:
  TCanvasAttachment(TCanvas& canvas, HDC dc) : FCanvas(canvas), FPrevious(canvas.Handle()) {
    FCanvas.Attach(dc);
  }
  ~TCanvasAttachment() { FCanvas.Attach(FPrevious); }
  TCanvasAttachment(const TCanvasAttachment&) = delete;
  TCanvasAttachment& operator=(const TCanvasAttachment&) = delete;

 private:
  TCanvas& FCanvas;
  HDC FPrevious;
};

}  // namespace zarn
