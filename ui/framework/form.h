#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/win32_handle.h"
#include "ui/framework/menu_item.h"
#include "ui/framework/window.h"

namespace zarn {

// A top-level window in the button-face colour with a menu bar, a font for
// its controls and keyboard shortcuts from its menus. Sizes are given in
// design pixels (96 DPI) and scaled to the screen. The main form ends the
// message loop when it is destroyed.
class TForm : public TWindow {
 public:
  ~TForm() override;

  // Design pixels at 96 DPI to the screen's pixels.
  static int ScreenDpi();
  static int Scale(int designPixels);
  // Design pixels at 96 DPI to pixels at the given DPI.
  static int ScaleTo(int designPixels, int dpi);

  std::string Caption() const;
  void SetCaption(const std::string& ansiCaption);

  // The outer bounds in screen pixels; a minimised window gives the bounds
  // it will be restored to.
  RECT Bounds() const;
  void SetBounds(int left, int top, int width, int height);

  // The font for the controls: face, character height in design pixels,
  // scaled to dpi (0: the screen's).
  void SetFont(const std::wstring& face, int heightPixels, BYTE charSet, int dpi = 0);
  HFONT Font() const { return FFont.Get(); }
  LOGFONTW LogFont() const { return FLogFont; }

  // Attaches the menu bar; its shortcuts and those of other menus given to
  // AddShortCuts make the form's keyboard table.
  void SetMainMenu(TMainMenu* menu);
  void AddShortCuts(const TMenuItems& menu);
  HACCEL Accelerators() const { return FAccelerators ? FAccelerators->Handle() : nullptr; }

  // Sends WM_CLOSE: the form is destroyed.
  void Close();

  // Runs the message loop, with the main form's shortcuts, until the main
  // form is destroyed; returns the exit code.
  static int RunMessageLoop(TForm& mainForm);
  // The keyboard's part of the loop for one message: a dialog's keys (Tab,
  // Enter, Esc, mnemonics) for a form that has them, the main form's
  // shortcuts for its own windows while it takes input. True when the
  // message was used and must not be dispatched.
  static bool HandleKeys(MSG& message, const TForm* mainForm);

 protected:
  // Creates the window; FormCreate runs once the window exists.
  void CreateForm(const TCreateArgs& args, bool mainForm);

  virtual void FormCreate() {}
  // Each time the window is about to show.
  virtual void FormShow() {}
  virtual void FormDestroy() {}
  // The window class the form is created with.
  virtual TWindowClass FormWindowClass() const;
  // Whether the loop gives the form's keys to the dialog manager.
  virtual bool DialogKeys() const { return false; }

  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnSetCursor(HWND cursorWindow, int hitTest) override;
  bool OnDestroy() override;
  bool OnCommand(WORD id, WORD code, HWND control) override;

 private:
  void RebuildAccelerators();

  bool FMainForm = false;
  TMainMenu* FMainMenu = nullptr;
  std::vector<ACCEL> FShortCuts;
  std::unique_ptr<TAccelerators> FAccelerators;
  LOGFONTW FLogFont{};
  UniqueFont FFont;
};

}  // namespace zarn
