/*
 * Draws text, fills and bitmaps on a borrowed DC while keeping font and colours of its own between
 * DCs. Attach selects the font and Detach puts the DC's former font back, so a DC should be
 * detached before its owner releases it. Drawing and measuring go through Checked, which throws
 * when no DC is attached. The text calls set the DC's colours anew each time, so colours left by a
 * fill or focus frame do not leak into them.
 */
#include "ui/framework/canvas.h"

#include <stdexcept>

#include "platform/ansi_text.h"
#include "platform/win32_error.h"

namespace zarn {

namespace {

int Length(std::wstring_view text) { return static_cast<int>(text.size()); }

// Most cells are ASCII: widened in place, without a conversion's copies.
std::wstring Wide(std::string_view text) {
  // A byte of 0x80 or more belongs to a multi-byte UTF-8 character, so the whole text then needs a
  // real conversion.
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return WideOfTaskText(text);
  }
  return std::wstring(text.begin(), text.end());
}

}  // namespace

TCanvas::TCanvas()
    : FFontColor(GetSysColor(COLOR_WINDOWTEXT)), FBrushColor(GetSysColor(COLOR_WINDOW)) {
  // The system's GUI font is the start value, so that Attach has a font to select before any call
  // of SetFont.
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  SetFont(font);
}

TCanvas::~TCanvas() { Detach(); }

void TCanvas::Attach(HDC dc) {
  // The old DC gets its own font back before the handle is replaced.
  Detach();
  FHandle = dc;
  if (FHandle) FFontSelection.emplace(FHandle, FFont.Get());
}

void TCanvas::Detach() {
  FFontSelection.reset();
  FHandle = nullptr;
}

void TCanvas::SetFont(const LOGFONTW& font) {
  // The new font is created before the current one is touched, so the canvas keeps a usable font
  // until its successor exists.
  UniqueFont created(CreateFontIndirectW(&font));
  if (!created) RaiseLastError("CreateFontIndirect");
  // The old font must leave the DC before it is deleted.
  FFontSelection.reset();
  FFont = std::move(created);
  FLogFont = font;
  if (FHandle) FFontSelection.emplace(FHandle, FFont.Get());
}

HDC TCanvas::Checked() const {
  if (!FHandle) throw std::logic_error("The canvas has no device context");
  return FHandle;
}

void TCanvas::FillRect(const RECT& rect) { FillSolid(rect, FBrushColor); }

void TCanvas::FillSolid(const RECT& rect, COLORREF color) {
  const HDC dc = Checked();
  SetBkColor(dc, color);
  // With no text and ETO_OPAQUE this only fills the rectangle with the background colour, which
  // saves creating a brush.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

SIZE TCanvas::TextExtent(std::string_view text) const {
  SIZE size{};
  const std::wstring wide = Wide(text);
  GetTextExtentPoint32W(Checked(), wide.data(), Length(wide), &size);
  return size;
}

void TCanvas::WriteText(int x, int y, std::string_view text) {
  const HDC dc = Checked();
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, FBrushColor);
  SetTextColor(dc, FFontColor);
  const std::wstring wide = Wide(text);
  TextOutW(dc, x, y, wide.data(), Length(wide));
}

void TCanvas::TextRect(const RECT& rect, int x, int y, std::string_view text) {
  const HDC dc = Checked();
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, FBrushColor);
  SetTextColor(dc, FFontColor);
  const std::wstring wide = Wide(text);
  ExtTextOutW(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &rect, wide.data(),
              static_cast<UINT>(wide.size()), nullptr);
}

void TCanvas::Draw(int x, int y, HBITMAP bitmap) {
  const HDC dc = Checked();
  BITMAP info{};
  // A null handle, or one that is not a bitmap, draws nothing.
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return;
  TMemoryDC source(dc);
  // Declared after source and so destroyed before it: the bitmap leaves the memory DC before that
  // DC is deleted.
  TSelectObject selected(source.Handle(), bitmap);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source.Handle(), 0, 0, SRCCOPY);
}

// Being an XOR, a second call with the same rectangle erases the frame.
void TCanvas::DrawFocusRect(const RECT& rect) {
  const HDC dc = Checked();
  // The dotted frame is an XOR pattern made of these two colours.
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  ::DrawFocusRect(dc, &rect);
}

}  // namespace zarn
