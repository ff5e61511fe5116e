/*
 * Drives a top-level form from creation to the end of the message loop. CreateForm registers the
 * window class, creates the window, gives it its icons and then runs FormCreate; WndProc and
 * OnDestroy call FormShow and FormDestroy later. Menus feed their shortcuts into one list, from
 * which the accelerator table is built, and HandleKeys tries that table on keyboard messages
 * before RunMessageLoop dispatches them. Destroying the main form posts the quit message that ends
 * the loop.
 */
#include "ui/framework/form.h"

#include "base/scope_exit.h"
#include "platform/ansi_text.h"
#include "platform/application_window.h"
#include "ui/framework/program_icon.h"
#include "ui/framework/wait_cursor.h"

namespace zarn {

namespace {
constexpr wchar_t kFormClass[] = L"ZarnForm";
}  // namespace

TForm::~TForm() {
  // The menu bar is the caller's: the window must not destroy it.
  if (Handle()) SetMenu(Handle(), nullptr);
}

int TForm::ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A failed query gives 0; falling back to 96 then leaves design sizes unscaled.
  return dpi > 0 ? dpi : 96;
}

int TForm::Scale(int designPixels) { return ScaleTo(designPixels, ScreenDpi()); }

// MulDiv rounds to the nearest pixel: 13 at 120 DPI is 16.25 and gives 16, 5 at 144 DPI is 7.5 and
// gives 8.
int TForm::ScaleTo(int designPixels, int dpi) { return MulDiv(designPixels, dpi, 96); }

std::string TForm::Caption() const { return WideToAnsi(Text()); }

void TForm::SetCaption(const std::string& ansiCaption) {
  SetWindowTextW(Handle(), AnsiToWide(ansiCaption).c_str());
}

RECT TForm::Bounds() const {
  RECT bounds{};
  if (IsIconic(Handle())) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Handle(), &placement);
    return placement.rcNormalPosition;
  }
  GetWindowRect(Handle(), &bounds);
  return bounds;
}

void TForm::SetBounds(int left, int top, int width, int height) {
  MoveWindow(Handle(), left, top, width, height, TRUE);
}

void TForm::SetFont(const std::wstring& face, int heightPixels, BYTE charSet, int dpi) {
  LOGFONTW font{};
  // A negative height asks for the character height without internal leading; a positive one would
  // mean the cell height. 12 design pixels at 120 DPI give -15.
  font.lfHeight = -(dpi > 0 ? ScaleTo(heightPixels, dpi) : Scale(heightPixels));
  font.lfCharSet = charSet;
  font.lfWeight = FW_NORMAL;
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  FLogFont = font;
  FFont = UniqueFont(CreateFontIndirectW(&font));
}

void TForm::SetMainMenu(TMainMenu* menu) {
  FMainMenu = menu;
  // SetMenu does not destroy the menu it replaces, so a previous bar stays with its owner.
  SetMenu(Handle(), menu ? menu->Handle() : nullptr);
  if (menu) AddShortCuts(menu->Items());
}

void TForm::AddShortCuts(const TMenuItems& menu) {
  // The new entries join those of earlier menus, and the table is built again from the whole list.
  const std::vector<ACCEL> entries = menu.Accelerators();
  FShortCuts.insert(FShortCuts.end(), entries.begin(), entries.end());
  RebuildAccelerators();
}

void TForm::RebuildAccelerators() { FAccelerators = std::make_unique<TAccelerators>(FShortCuts); }

// Sent rather than posted, so WM_CLOSE has been handled by the time this returns.
void TForm::Close() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

int TForm::RunMessageLoop(TForm& mainForm) {
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 on an error, so a plain truth test would keep looping
  // on an error.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (HandleKeys(message, &mainForm)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

bool TForm::HandleKeys(MSG& message, const TForm* mainForm) {
  // Messages posted to the thread have no window, and other than keyboard messages nothing here
  // applies.
  if (!message.hwnd || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  const auto* form = dynamic_cast<const TForm*>(FromHandle(root));
  // A form with dialog keys returns here, so accelerators are not tried for it, even if it is the
  // main form.
  if (form && form->DialogKeys()) return IsDialogMessageW(root, &message) != FALSE;
  // A disabled main form has a modal window over it: no shortcut of its own
  // may run meanwhile.
  if (!mainForm || root != mainForm->Handle() || !IsWindowEnabled(root)) return false;
  const HACCEL accelerators = mainForm->Accelerators();
  return accelerators && TranslateAcceleratorW(root, accelerators, &message);
}

void TForm::CreateForm(const TCreateArgs& args, bool mainForm) {
  FMainForm = mainForm;
  const HICON bigIcon = ProgramIcon(isBig);
  const HICON smallIcon = ProgramIcon(isSmall);
  const TWindowClass windowClass = FormWindowClass();
  RegisterWindowClass(windowClass);
  TCreateArgs own = args;
  if (!own.style) own.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  CreateHandle(windowClass.name, own);
  // WM_GETICON answers only what WM_SETICON gave, not the class's icons:
  // the taskbar, Alt+Tab and the notification area ask the window.
  SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
  SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  // Set before FormCreate, so that code run there already finds the application window.
  if (mainForm) SetApplicationWindow(Handle());
  FormCreate();
}

TWindow::TWindowClass TForm::FormWindowClass() const {
  return {.name = kFormClass,
          .background = GetSysColorBrush(COLOR_BTNFACE),
          .icon = ProgramIcon(isBig),
          .smallIcon = ProgramIcon(isSmall)};
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // wParam is non-zero when the window is being shown and zero when it is being hidden.
  if (message == WM_SHOWWINDOW && wParam) FormShow();
  return TWindow::WndProc(message, wParam, lParam);
}

bool TForm::OnSetCursor(HWND /*cursorWindow*/, int /*hitTest*/) {
  // Children ask their parent first: the hourglass covers them all.
  return ApplyScreenCursor();
}

bool TForm::OnDestroy() {
  // The loop ends even when the form's own clean-up fails.
  const ScopeExit quit([mainForm = FMainForm, window = Handle()] {
    // Destroying a window also destroys the menu attached to it, and the destructor may run too
    // late to prevent that.
    SetMenu(window, nullptr);
    if (!mainForm) return;
    // Cleared only while it still names this window, so another one set since is kept.
    if (ApplicationWindow() == window) SetApplicationWindow(nullptr);
    PostQuitMessage(0);
  });
  FormDestroy();
  return true;
}

bool TForm::OnCommand(WORD id, WORD code, HWND control) {
  // Menus (code 0) and shortcuts (code 1) carry no control.
  if (!control && code <= 1) return TMenuItem::Dispatch(id);
  return TWindow::OnCommand(id, code, control);
}


}  // namespace zarn
