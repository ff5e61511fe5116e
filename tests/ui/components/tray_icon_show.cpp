// Shows a notification-area icon for a look at the real shell: the
// program's icon, a Japanese tip, and one menu for both buttons whose
// "終了" item ends the program. Run by hand, e.g. under
//   wine explorer /desktop=zarn,1000x700 tray_icon_show.exe [SECONDS]
// It ends by itself after SECONDS (default 60).
#include <windows.h>

#include <cstdlib>
#include <memory>

#include "platform/ansi_text.h"
#include "platform/error_box.h"
#include "ui/components/TrayIcon.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window.h"

namespace {

using namespace zarn;

// The icon's owner: a top-level window that stays hidden, like the main
// window after the user hid it.
class THiddenOwner : public TWindow {
 public:
  THiddenOwner() {
    RegisterWindowClass({.name = L"ZarnTrayIconShow"});
    TCreateArgs args;
    args.style = WS_OVERLAPPEDWINDOW;
    args.text = L"Zarn";
    CreateHandle(L"ZarnTrayIconShow", args);
  }
};

void CALLBACK TimeIsUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

}  // namespace

int main(int argc, char** argv) {
  const UINT seconds = argc > 1 ? static_cast<UINT>(std::atoi(argv[1])) : 60;
  try {
    THiddenOwner owner;
    TPopupMenu menu;
    menu.Add(std::make_unique<TMenuItem>(L"開始"));
    menu.Add(TMenuItem::Separator());
    menu.Add(std::make_unique<TMenuItem>(L"終了", [] { PostQuitMessage(0); }));

    const auto ownedIcon = MakeIdlePtr<TTrayIcon>(&owner);
    TTrayIcon& icon = *ownedIcon;
    icon.ReadState();
    icon.SetLBPopupMenu(&menu);
    icon.SetRBPopupMenu(&menu);
    icon.SetTipHelp(WideToAnsi(L"Zarn [ 実行中 zarntab.xml ]"));
    icon.SetVisible(true);
    icon.Loaded();

    SetTimer(nullptr, 0, seconds * 1000, &TimeIsUp);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } catch (...) {
    ShowCurrentException();
    return 1;
  }
  return 0;
}
