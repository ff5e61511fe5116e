#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/error_box.h"
#include "ui/framework/window.h"

namespace zarn::uitest {

// A visible top-level window on the test display that holds the controls
// under test. It records the popup menus opened on its behalf and closes
// them at once, so that no test waits in a menu loop.
class TTestHost : public TWindow {
 public:
  TTestHost();
  std::vector<HMENU> openedMenus;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The picture a window paints of its client area (WM_PRINTCLIENT), or what
// draw paints on a blank memory DC of the given size.
class TRendering {
 public:
  explicit TRendering(HWND window);
  TRendering(int width, int height, const std::function<void(HDC)>& draw);
  COLORREF Pixel(int x, int y) const;
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Saves the picture as a 24-bit BMP file, for a look at a failure.
  void Save(const std::string& path) const;

 private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<DWORD> FPixels;  // top-down rows of 0x00RRGGBB
};

// Base of every window test: a host window, error boxes captured instead of
// shown, and no GDI object left behind once the test's controls are gone.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND HostHandle() const { return FHost->Handle(); }
  TTestHost& Host() { return *FHost; }
  // Creates a control of type T, a child of the host unless args name
  // another parent; it lives until the test's end.
  template <class T, class... Args>
  T& Make(const TCreateArgs& args, Args&&... constructorArgs) {
    auto control = std::make_unique<T>(std::forward<Args>(constructorArgs)...);
    TCreateArgs own = args;
    if (!own.parent) own.parent = HostHandle();
    control->Create(own);
    T& result = *control;
    FControls.push_back(std::move(control));
    return result;
  }

  // Messages shown in the error box so far; a test that expects some clears them.
  std::vector<std::string> errorBoxes;

 private:
  THookInstall<TErrorBoxSignature> FErrorBoxCapture =
      InstallHook(ErrorBoxHook(), [this](const std::string& message) { errorBoxes.push_back(message); });
  TTestHost* FHost = nullptr;
  std::vector<std::unique_ptr<TWindow>> FControls;
  DWORD FGdiObjectsBefore = 0;
};

// Dispatches every message waiting for this thread.
void Pump();
// A press and release of a mouse button at a client point.
void Click(HWND window, int x, int y, UINT downMessage = WM_LBUTTONDOWN, WPARAM keys = 0);
void PressKey(HWND window, WORD key);
void TypeChar(HWND window, wchar_t key);

}  // namespace zarn::uitest
