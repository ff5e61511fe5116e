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

// A context-menu request; a handler that shows its own menu sets handled.
struct TContextMenuEvent {
  POINT screenPos{};
  bool fromKeyboard = false;
  bool handled = false;
};

// The object behind one window. It is attached to its HWND from
// WM_NCCREATE on (GWLP_USERDATA), its messages become OnXxx hooks, and what
// no hook handles goes to the default procedure. No C++ exception leaves a
// window procedure: its message is shown in the error box and the message
// loop goes on.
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
  };
  // Registers the class on first use; later calls find it registered.
  static void RegisterWindowClass(const TWindowClass& windowClass);

  // Creates a window of a class registered with RegisterWindowClass.
  void CreateHandle(const wchar_t* className, const TCreateArgs& args);
  // Creates a system control (an EDIT, say) whose messages reach WndProc
  // before the control's own procedure.
  void CreateSubclassed(const wchar_t* systemClass, const TCreateArgs& args);

  // The message switch; overrides handle their messages and call this one.
  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default procedure: DefWindowProc, or the control's own for a subclassed one.
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

  // The hooks below that a class does not override leave their message to
  // the default procedure; an override handles it.
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  // dc is the window's DC (WM_PAINT) or the caller's (WM_PRINTCLIENT). A
  // subclassed control paints itself on WM_PAINT.
  virtual void OnPaint(HDC /*dc*/, const RECT& /*updateRect*/) { Unhandled(); }
  virtual bool OnEraseBackground(HDC /*dc*/) { return false; }
  virtual void OnSize(int /*width*/, int /*height*/) {}
  virtual void OnMouseDown(TMouseButton, TShiftState, int /*x*/, int /*y*/) { Unhandled(); }
  virtual void OnMouseUp(TMouseButton, TShiftState, int /*x*/, int /*y*/) {}
  virtual void OnMouseMove(TShiftState, int /*x*/, int /*y*/) { Unhandled(); }
  virtual void OnDoubleClick(TMouseButton, TShiftState, int /*x*/, int /*y*/) { Unhandled(); }
  virtual bool OnMouseWheel(int /*delta*/, TShiftState) { return false; }
  // A key set to 0 is not passed on to the default procedure.
  virtual void OnKeyDown(WORD& /*key*/, TShiftState) {}
  virtual void OnChar(wchar_t& /*key*/) {}
  virtual void OnSetFocus() {}
  virtual void OnKillFocus(HWND /*newFocus*/) {}
  // bar is SB_HORZ or SB_VERT, code the SB_ request.
  virtual void OnScroll(int /*bar*/, int /*code*/) { Unhandled(); }
  virtual void OnContextMenu(TContextMenuEvent& /*event*/) {}
  virtual bool OnSetCursor(int /*hitTest*/) { return false; }
  virtual void OnCaptureLost() {}
  virtual void OnSetFont(HFONT /*font*/) { Unhandled(); }
  virtual HFONT OnGetFont() {
    Unhandled();
    return nullptr;
  }
  virtual LRESULT OnGetDlgCode(LRESULT defaultCode) { return defaultCode; }

  // WM_COMMAND and WM_NOTIFY: a control's notification goes back to the
  // control's own object first (OnReflectedXxx); true means handled.
  virtual bool OnCommand(WORD id, WORD code, HWND control);
  virtual bool OnNotify(const NMHDR& header, LRESULT& result);
  virtual bool OnReflectedCommand(WORD /*code*/) { return false; }
  virtual bool OnReflectedNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }

 private:
  static LRESULT CALLBACK ClassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void Detach();
  // Marks the message being dispatched as left to the default procedure.
  void Unhandled() {
    if (FUnhandled) *FUnhandled = true;
  }

  HWND FHandle = nullptr;
  WNDPROC FSystemProc = nullptr;
  // The flag of the innermost WndProc running: a hook may send messages
  // that come back here before it returns.
  bool* FUnhandled = nullptr;
};

}  // namespace zarn
