#pragma once

#include <windows.h>

#include <string>

#include "ui/framework/input.h"

namespace zarn {

// Creation options of a window; a zero style means the window's own default.
struct TCreateArgs {
  HWND parent = nullptr;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int width = CW_USEDEFAULT;
  int height = CW_USEDEFAULT;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::wstring text;
  int id = 0;
};

// A context-menu request: where, and whether it came from the keyboard.
struct TContextMenuEvent {
  POINT screenPos{};
  bool fromKeyboard = false;
};

// The object behind one window. It is attached to its HWND from
// WM_NCCREATE on (GWLP_USERDATA) and its messages become OnXxx hooks. No C++
// exception leaves a window procedure: its message is shown in the error box
// and the message loop goes on.
//
// The one rule for "handled": every hook returns true when it handled its
// message, which then goes no further, and false to leave the message to the
// default procedure (DefWindowProc, or a subclassed control's own). The
// hooks here return false. A hook whose message has an answer gives it
// through its last parameter. A message that has a hook is handled only in
// its hook; a WndProc override is for messages without one (see "Rules of
// the window layer" in docs/architecture.md).
class TWindow {
 public:
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  HWND Handle() const { return FHandle; }
  // The object of one of our windows; nullptr for any other window.
  static TWindow* FromHandle(HWND window);

  // The window's text; empty when there is no window.
  std::wstring Text() const;
  bool Visible() const;
  void SetVisible(bool visible);
  void DestroyHandle();

 protected:
  TWindow() = default;

  struct TWindowClass {
    const wchar_t* name;
    UINT style = 0;
    const char* cursor = IDC_ARROW;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    // Bytes kept with each window; DLGWINDOWEXTRA for a dialog's.
    int extraBytes = 0;
  };
  // Registers the class on first use; later calls find it registered.
  static void RegisterWindowClass(const TWindowClass& windowClass);

  // Creates a window of a class registered with RegisterWindowClass.
  void CreateHandle(const wchar_t* className, const TCreateArgs& args);
  // Creates a system control (an EDIT, say) whose messages reach WndProc
  // before the control's own procedure.
  void CreateSubclassed(const wchar_t* systemClass, const TCreateArgs& args);

  // The message switch. Overrides handle only messages that have no hook
  // (the program's own, registered ones, WM_SHOWWINDOW...) and pass every
  // other message to their base.
  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default procedure: DefWindowProc, or the control's own for a
  // subclassed one; a dialog's window replaces it with the dialog manager's.
  virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

  virtual bool OnCreate() { return false; }
  // WM_DESTROY: the window and its children still exist.
  virtual bool OnDestroy() { return false; }
  // dc is the window's DC (WM_PAINT) or the caller's (WM_PRINTCLIENT). A
  // subclassed control paints itself on WM_PAINT.
  virtual bool OnPaint(HDC /*dc*/, const RECT& /*updateRect*/) { return false; }
  virtual bool OnEraseBackground(HDC /*dc*/) { return false; }
  virtual bool OnSize(int /*width*/, int /*height*/) { return false; }
  virtual bool OnMouseDown(TMouseButton, TShiftState, int /*x*/, int /*y*/) { return false; }
  // The default procedure turns a right button's release into WM_CONTEXTMENU.
  virtual bool OnMouseUp(TMouseButton, TShiftState, int /*x*/, int /*y*/) { return false; }
  virtual bool OnMouseMove(TShiftState, int /*x*/, int /*y*/) { return false; }
  virtual bool OnDoubleClick(TMouseButton, TShiftState, int /*x*/, int /*y*/) { return false; }
  virtual bool OnMouseWheel(int /*delta*/, TShiftState) { return false; }
  virtual bool OnKeyDown(WORD /*key*/, TShiftState) { return false; }
  // The hook may change the key: left unhandled, the default procedure gets
  // the key as the hook left it.
  virtual bool OnChar(wchar_t& /*key*/) { return false; }
  virtual bool OnSetFocus() { return false; }
  virtual bool OnKillFocus(HWND /*newFocus*/) { return false; }
  // bar is SB_HORZ or SB_VERT, code the SB_ request.
  virtual bool OnScroll(int /*bar*/, int /*code*/) { return false; }
  virtual bool OnContextMenu(const TContextMenuEvent& /*event*/) { return false; }
  // cursorWindow is the window under the pointer: this one, or a child
  // asking its parent first.
  virtual bool OnSetCursor(HWND /*cursorWindow*/, int /*hitTest*/) { return false; }
  // newCapture is the window that took the mouse: null when it was
  // released, this window's own handle when it took it again.
  virtual bool OnCaptureLost(HWND /*newCapture*/) { return false; }
  virtual bool OnSetFont(HFONT /*font*/) { return false; }
  virtual bool OnGetFont(HFONT& /*font*/) { return false; }
  // code holds the default procedure's answer on entry.
  virtual bool OnGetDlgCode(LRESULT& /*code*/) { return false; }

  // WM_COMMAND and WM_NOTIFY: a control's notification goes back to the
  // control's own object first (OnReflectedXxx).
  virtual bool OnCommand(WORD id, WORD code, HWND control);
  virtual bool OnNotify(const NMHDR& header, LRESULT& result);
  virtual bool OnReflectedCommand(WORD /*code*/) { return false; }
  virtual bool OnReflectedNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }

 private:
  static LRESULT CALLBACK ClassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void Detach();
  // The hooks' switch: true when one handled the message, with its answer.
  bool DispatchToHooks(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  HWND FHandle = nullptr;
  WNDPROC FSystemProc = nullptr;
};

}  // namespace zarn
