/*
 * Supplies what the window tests share: one host window, pictures of what a window paints, and
 * simulated input. SetUp notes the number of GDI objects; TearDown destroys the controls, handles
 * the messages still waiting, and only then checks for unexpected error boxes and leaked objects.
 * Clicks and keys are sent straight to the window, so their handlers have finished when the helper
 * returns, whereas posted messages wait for Pump.
 */
#include "tests/ui/ui_fixture.h"

#include <cstdio>

#include "platform/error_box.h"
#include "platform/win32_handle.h"
#include "ui/components/GridX.h"
#include "ui/framework/device_context.h"

namespace zarn::uitest {

namespace {

const wchar_t kHostClass[] = L"ZarnTestHost";

// GDI objects of this process; 0 where the system does not count them.
DWORD GdiObjectCount() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// One host for the whole run: without a window manager Wine waits two
// seconds for one whenever a visible top-level window is destroyed.
TTestHost& SharedHost() {
  // Built at the first call and then shared by the tests, so whatever a test leaves in it has to
  // be reset in SetUp.
  static TTestHost host;
  return host;
}

}  // namespace

TTestHost::TTestHost() {
  RegisterWindowClass({.name = kHostClass});
  TCreateArgs args;
  args.style = WS_POPUP | WS_VISIBLE;
  args.x = 0;
  args.y = 0;
  args.width = 820;
  args.height = 620;
  args.text = L"ui_tests";
  CreateHandle(kHostClass, args);
}

LRESULT TTestHost::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // wParam is the menu about to open. It is noted first, then EndMenu ends the menu loop, so the
  // code that opened the menu goes on at once.
  if (message == WM_INITMENUPOPUP) {
    openedMenus.push_back(reinterpret_cast<HMENU>(wParam));
    EndMenu();
    return 0;
  }
  return TWindow::WndProc(message, wParam, lParam);
}

TRendering::TRendering(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  *this = TRendering(client.right, client.bottom, [window](HDC dc) {
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
}

TRendering::TRendering(int width, int height, const std::function<void(HDC)>& draw)
    : FWidth(width), FHeight(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = FWidth;
  // A negative height makes the rows run from top to bottom, so Pixel can find a point at y *
  // width + x.
  info.bmiHeader.biHeight = -FHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) throw std::runtime_error("CreateDIBSection failed");
  {
    TMemoryDC dc;
    TSelectObject selected(dc.Handle(), bitmap.Get());
    draw(dc.Handle());
    // GDI may hold drawing calls back in a batch; without the flush the pixels read below could
    // lack the last ones.
    GdiFlush();
  }
  const auto* pixels = static_cast<const DWORD*>(bits);
  // The bits belong to the bitmap and go with it at the end of this constructor, so they are
  // copied.
  FPixels.assign(pixels, pixels + static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
}

COLORREF TRendering::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return CLR_INVALID;
  const DWORD value = FPixels[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)];
  // The bitmap keeps red in the high byte, a COLORREF in the low one: 0x00FF8000 becomes RGB(255,
  // 128, 0), which is 0x000080FF.
  return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void TRendering::Save(const std::string& path) const {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 and gets 16.
  const int stride = (FWidth * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = FWidth;
  header.biHeight = FHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biSizeImage = static_cast<DWORD>(stride * FHeight);
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + header.biSizeImage;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  std::fwrite(&file, sizeof file, 1, out);
  std::fwrite(&header, sizeof header, 1, out);
  std::vector<unsigned char> line(static_cast<size_t>(stride));
  // The positive height in the header means that the bottom row comes first in the file.
  for (int y = FHeight - 1; y >= 0; --y) {
    for (int x = 0; x < FWidth; ++x) {
      const COLORREF color = Pixel(x, y);
      line[static_cast<size_t>(x) * 3] = GetBValue(color);
      line[static_cast<size_t>(x) * 3 + 1] = GetGValue(color);
      line[static_cast<size_t>(x) * 3 + 2] = GetRValue(color);
    }
    std::fwrite(line.data(), line.size(), 1, out);
  }
  std::fclose(out);
}

void UiTest::SetUp() {
  // The sort marks live until the process ends: load them before counting.
  SortMarkBitmap(true);
  SortMarkBitmap(false);
  FHost = &SharedHost();
  FHost->openedMenus.clear();
  // Counted last, so that the host and the sort marks, which outlive the test, do not look like
  // leaks.
  FGdiObjectsBefore = GdiObjectCount();
}

void UiTest::TearDown() {
  // Controls go first: a paint still pending would call handlers that refer
  // to the finished test's locals.
  FControls.clear();
  Pump();
  EXPECT_EQ(std::vector<std::string>{}, errorBoxes) << "messages shown in the error box";
  if (FGdiObjectsBefore == 0) {
    static bool noted = false;
    if (!noted) {
      std::printf("note: GetGuiResources counts no GDI objects here (a stub under Wine); "
                  "the GDI leak check is skipped\n");
      noted = true;
    }
    return;
  }
  EXPECT_EQ(FGdiObjectsBefore, GdiObjectCount()) << "GDI objects leaked";
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Click(HWND window, int x, int y, UINT downMessage, WPARAM keys) {
  const UINT upMessage = downMessage == WM_RBUTTONDOWN ? WM_RBUTTONUP
                         : downMessage == WM_MBUTTONDOWN ? WM_MBUTTONUP
                                                         : WM_LBUTTONUP;
  SendMessageW(window, downMessage, keys, MAKELPARAM(x, y));
  SendMessageW(window, upMessage, keys, MAKELPARAM(x, y));
}

// Sent messages bypass TranslateMessage, so a key pressed here produces no WM_CHAR; TypeChar is
// for text.
void PressKey(HWND window, WORD key) {
  SendMessageW(window, WM_KEYDOWN, key, 1);
  SendMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void TypeChar(HWND window, wchar_t key) { SendMessageW(window, WM_CHAR, key, 1); }

}  // namespace zarn::uitest
