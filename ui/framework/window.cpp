/*
 * Ties a C++ object to a window handle and turns the window's messages into virtual hook calls.
 * Both window procedures find the object in GWLP_USERDATA and enter Dispatch, which calls WndProc;
 * that tries the hook switch first and falls back to DefaultProc. Windows of a registered class
 * are attached during their creation, system controls just after it. FHandle and GWLP_USERDATA are
 * set and cleared together, so a detached window's late messages no longer reach the object.
 */
#include "ui/framework/window.h"

#include <windowsx.h>

#include <stdexcept>

#include "platform/error_box.h"
#include "platform/win32_error.h"
#include "ui/framework/device_context.h"

namespace zarn {

namespace {

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

TMouseButton ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

}  // namespace

TWindow::~TWindow() { DestroyHandle(); }

TWindow* TWindow::FromHandle(HWND window) {
  if (!window) return nullptr;
  // Only a window running one of our procedures carries our object.
  const auto proc = GetWindowLongPtrW(window, GWLP_WNDPROC);
  // The procedure is compared before GWLP_USERDATA is read, because a foreign window may keep a
  // value of its own there that is no TWindow pointer.
  if (proc != reinterpret_cast<LONG_PTR>(&ClassWndProc) &&
      proc != reinterpret_cast<LONG_PTR>(&SubclassWndProc)) {
    return nullptr;
  }
  return reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

std::wstring TWindow::Text() const {
  if (!FHandle) return {};
  // The extra character is for the terminating null: for "Zarn" the buffer holds 5, GetWindowTextW
  // returns 4, and the resize drops the null.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(FHandle)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(FHandle, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool TWindow::Visible() const { return FHandle && IsWindowVisible(FHandle); }

void TWindow::SetVisible(bool visible) {
  if (FHandle) ShowWindow(FHandle, visible ? SW_SHOW : SW_HIDE);
}

void TWindow::DestroyHandle() {
  if (!FHandle) return;
  // Detach clears FHandle, so the handle is copied first for DestroyWindow.
  const HWND window = FHandle;
  // The object may be half destroyed already: its window's last messages
  // go to the default procedures.
  Detach();
  DestroyWindow(window);
}

void TWindow::Detach() {
  if (!FHandle) return;
  SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
  // A subclassed control gets its own procedure back. A window of a registered class keeps
  // ClassWndProc, which finds no object and uses DefWindowProc.
  if (FSystemProc) {
    SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FSystemProc));
  }
  FHandle = nullptr;
}

void TWindow::RegisterWindowClass(const TWindowClass& windowClass) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  // The first registration of a name wins: a later call with other settings for the same name
  // changes nothing.
  if (GetClassInfoExW(Instance(), windowClass.name, &info)) return;
  info.style = windowClass.style;
  info.lpfnWndProc = &ClassWndProc;
  info.cbWndExtra = windowClass.extraBytes;
  info.hInstance = Instance();
  info.hCursor = LoadCursorA(nullptr, windowClass.cursor);
  info.hbrBackground = windowClass.background;
  info.hIcon = windowClass.icon;
  info.hIconSm = windowClass.smallIcon;
  info.lpszClassName = windowClass.name;
  if (!RegisterClassExW(&info)) RaiseLastError("RegisterClassEx");
}

void TWindow::CreateHandle(const wchar_t* className, const TCreateArgs& args) {
  if (FHandle) throw std::logic_error("The window exists already");
  // For a child window this parameter is its control id, not a menu; a top-level window gets no
  // menu here.
  const auto menu = (args.style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id))
                                            : nullptr;
  // FHandle is not set from the result: ClassWndProc receives this through WM_NCCREATE and sets
  // it, so OnCreate already has a handle while CreateWindowExW is still running.
  const HWND window =
      CreateWindowExW(args.exStyle, className, args.text.c_str(), args.style, args.x, args.y,
                      args.width, args.height, args.parent, menu, Instance(), this);
  if (!window) RaiseLastError("CreateWindowEx");
}

void TWindow::CreateSubclassed(const wchar_t* systemClass, const TCreateArgs& args) {
  if (FHandle) throw std::logic_error("The window exists already");
  const auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id));
  const HWND window =
      CreateWindowExW(args.exStyle, systemClass, args.text.c_str(), args.style, args.x, args.y,
                      args.width, args.height, args.parent, menu, Instance(), nullptr);
  if (!window) RaiseLastError("CreateWindowEx");
  // The control's creation messages have gone to its own procedure by now, so OnCreate is not
  // called for a subclassed control.
  FHandle = window;
  // Stored before the procedure is replaced, so that SubclassWndProc finds the object from its
  // first message on.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  FSystemProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassWndProc)));
}

LRESULT CALLBACK TWindow::ClassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWindow* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (self) {
      self->FHandle = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  // A top-level window gets WM_GETMINMAXINFO before WM_NCCREATE, when no object is attached yet;
  // messages after Detach end here too.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->Dispatch(message, wParam, lParam);
}

LRESULT CALLBACK TWindow::SubclassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->Dispatch(message, wParam, lParam);
}

// The one exception boundary of every window procedure. A window freed when
// idle may be gone once WndProc returns or throws: nothing of the object is
// used after it but on WM_NCDESTROY, which no such free comes from (its own
// destruction detaches the window first).
LRESULT TWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // Stays 0 as the message's answer when WndProc throws.
  LRESULT result = 0;
  try {
    result = WndProc(message, wParam, lParam);
  } catch (...) {
    ShowCurrentException();
  }
  // When Windows destroys the window, with its parent for example, this clears the handle so that
  // the destructor does not destroy it a second time.
  if (message == WM_NCDESTROY && FHandle) {
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    FHandle = nullptr;
  }
  return result;
}

LRESULT TWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (FSystemProc) return CallWindowProcW(FSystemProc, FHandle, message, wParam, lParam);
  return DefWindowProcW(FHandle, message, wParam, lParam);
}

bool TWindow::OnCommand(WORD /*id*/, WORD code, HWND control) {
  // Menu and accelerator commands carry a null control, so they give no child and stay unhandled
  // here.
  TWindow* child = FromHandle(control);
  return child && child != this && child->OnReflectedCommand(code);
}

bool TWindow::OnNotify(const NMHDR& header, LRESULT& result) {
  TWindow* child = FromHandle(header.hwndFrom);
  return child && child != this && child->OnReflectedNotify(header, result);
}

LRESULT TWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // An answer counts only when the hook returned true; otherwise result is dropped and DefaultProc
  // supplies its own.
  if (DispatchToHooks(message, wParam, lParam, result)) return result;
  return DefaultProc(message, wParam, lParam);
}

bool TWindow::DispatchToHooks(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Taken as signed 16-bit values: a low word of 0xFFFF is x = -1, as happens left of the client
  // area while the mouse is captured. Only the mouse and context-menu cases use them.
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_DESTROY:
      return OnDestroy();
    case WM_PAINT: {
      // Left before the paint DC is made, so the control's own procedure still finds its update
      // region.
      if (FSystemProc) return false;
      const TPaintDC dc(FHandle);
      return OnPaint(dc.Handle(), dc.PaintRect());
    }
    case WM_PRINTCLIENT: {
      // This message brings no update rectangle, so the whole client area is passed.
      RECT client{};
      GetClientRect(FHandle, &client);
      return OnPaint(reinterpret_cast<HDC>(wParam), client);
    }
    case WM_ERASEBKGND:
      result = 1;
      return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_SIZE:
      return OnSize(LOWORD(lParam), HIWORD(lParam));
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return OnMouseDown(ButtonOf(message), MouseShiftState(wParam), x, y);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return OnMouseUp(ButtonOf(message), MouseShiftState(wParam), x, y);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      return OnDoubleClick(ButtonOf(message), MouseShiftState(wParam) | ssDouble, x, y);
    case WM_MOUSEMOVE:
      return OnMouseMove(MouseShiftState(wParam), x, y);
    case WM_MOUSEWHEEL:
      // The high word is the signed delta, the low word the keys: 0xFF880008 gives -120 with Ctrl
      // held.
      return OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), MouseShiftState(GET_KEYSTATE_WPARAM(wParam)));
    case WM_KEYDOWN:
      // WM_KEYDOWN carries no modifier keys, unlike the mouse messages, so their state is asked
      // for separately.
      return OnKeyDown(static_cast<WORD>(wParam), KeyboardShiftState());
    case WM_CHAR: {
      auto key = static_cast<wchar_t>(wParam);
      if (OnChar(key)) return true;
      // Called here because WndProc would pass on the original wParam; returning true then keeps
      // the character from being processed twice.
      result = DefaultProc(message, key, lParam);
      return true;
    }
    case WM_SETFOCUS:
      return OnSetFocus();
    case WM_KILLFOCUS:
      return OnKillFocus(reinterpret_cast<HWND>(wParam));
    case WM_HSCROLL:
    case WM_VSCROLL:
      return OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
    case WM_CONTEXTMENU:
      // A keyboard request has lParam -1, which makes x and y both -1: a hook has to choose the
      // menu's place itself then.
      return OnContextMenu({.screenPos = {x, y}, .fromKeyboard = lParam == -1});
    case WM_SETCURSOR:
      // TRUE ends the cursor search, so a parent that handles this keeps the child under the
      // pointer from setting its own.
      result = TRUE;
      return OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam));
    case WM_CAPTURECHANGED:
      return OnCaptureLost(reinterpret_cast<HWND>(lParam));
    case WM_SETFONT:
      return OnSetFont(reinterpret_cast<HFONT>(wParam));
    case WM_GETFONT: {
      HFONT font = nullptr;
      if (!OnGetFont(font)) return false;
      result = reinterpret_cast<LRESULT>(font);
      return true;
    }
    case WM_GETDLGCODE: {
      // The default procedure has answered already; a hook may add to that.
      result = DefaultProc(message, wParam, lParam);
      // The hook works on a copy, so what it changes is ignored when it returns false.
      LRESULT code = result;
      if (OnGetDlgCode(code)) result = code;
      return true;
    }
    case WM_COMMAND:
      return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
    default:
      return false;
  }
}

}  // namespace zarn
