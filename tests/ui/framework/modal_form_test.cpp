/*
 * Checks the modal behaviour of TModalForm through a sample dialog with two labelled boxes and two
 * buttons. Opening it disables the owner and makes the dialog the application window; ending or
 * destroying it must undo both. ShowModal returns at once, so the tests post keys themselves and
 * run them through a small loop that offers each message to TForm::HandleKeys first. The cases
 * cover tab order, default and cancel buttons, mnemonics, change events and the return of the
 * focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application_window.h"
#include "tests/ui/ui_fixture.h"
#include "ui/framework/edit_box.h"
#include "ui/framework/label.h"
#include "ui/framework/modal_form.h"
#include "ui/framework/push_button.h"

namespace zarn::uitest {

namespace {

// Two labelled boxes, a default OK and a Cancel, each click recorded.
class TSampleDialog : public TModalForm {
 public:
  TLabel FirstLabel;
  TEditBox First;
  TLabel SecondLabel;
  TEditBox Second;
  TPushButton Ok;
  TPushButton Cancel;
  // Names in the order of the clicks. The handlers only record, so a click leaves the dialog open.
  std::vector<std::wstring> clicks;

  void Open(HWND owner) {
    TCreateArgs args;
    args.parent = owner;
    args.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    args.x = 40;
    args.y = 40;
    args.width = 300;
    args.height = 200;
    args.text = L"sample";
    CreateForm(args, false);
    ShowModal(owner);
    // Gives the tests a known start; the tab and mnemonic tests count from the first box.
    SetFocus(First.Handle());
  }

 protected:
  // Runs within CreateForm, when Handle() can already serve as the parent. The order of the Create
  // calls matters: it sets the tab order and puts each label just before its box.
  void FormCreate() override {
    const auto child = [this](int y, int width, const wchar_t* text, int id = 0, DWORD style = 0) {
      TCreateArgs args;
      args.parent = Handle();
      args.x = 10;
      args.y = y;
      args.width = width;
      args.height = 22;
      args.text = text;
      args.id = id;
      args.style = style;
      return args;
    };
    FirstLabel.Create(child(4, 100, L"一(&F)"));
    First.Create(child(28, 200, L"one"));
    SecondLabel.Create(child(54, 100, L"二(&S)"));
    Second.Create(child(78, 200, L"two"));
    // IDOK and IDCANCEL are the standard dialog numbers for the two buttons; BS_DEFPUSHBUTTON
    // marks this one as the default.
    Ok.Create(child(110, 80, L"OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
    Cancel.Create(child(140, 80, L"Cancel", IDCANCEL));
    Ok.OnClick = [this](TPushButton&) { clicks.push_back(L"ok"); };
    Cancel.OnClick = [this](TPushButton&) { clicks.push_back(L"cancel"); };
  }
};

class ModalFormTest : public UiTest {
 protected:
  // Dispatches waiting messages as the program's loop does, keys first.
  static void PumpKeys() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // True means the key was used up, so it must not be dispatched as well, or it would act
      // twice.
      if (TForm::HandleKeys(message, nullptr)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // A key pressed on the focused window, with Shift held when asked.
  static void Press(WORD key, bool shift = false) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    // Posted messages do not change the thread's key state, so Shift has to be set there; the high
    // bit 0x80 means held down.
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    // A repeat count of 1 plus bits 30 and 31, which mark a key that was down and is now released.
    PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    // The keys must be handled before Shift is released below, because the key state is looked up
    // during handling.
    PumpKeys();
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
  }
  // Alt with a letter, as the system hands it on.
  static void AltLetter(wchar_t letter) {
    // Bit 29 tells that Alt is held.
    PostMessageW(GetFocus(), WM_SYSCHAR, letter, 1 << 29);
    PumpKeys();
  }

  TSampleDialog dialog;
};

TEST_F(ModalFormTest, TheOwnerTakesNoInputAndTheDialogOwnsErrorBoxesUntilItEnds) {
  const HWND previous = ApplicationWindow();
  dialog.Open(HostHandle());
  EXPECT_FALSE(IsWindowEnabled(HostHandle()));
  EXPECT_EQ(dialog.Handle(), ApplicationWindow());
  EXPECT_TRUE(dialog.Showing());

  // Kept from before the end, so that IsWindow is asked about the dialog's old window.
  const HWND window = dialog.Handle();
  dialog.EndModal();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(IsWindowEnabled(HostHandle()));
  EXPECT_EQ(previous, ApplicationWindow());
  EXPECT_FALSE(dialog.Showing());
}

TEST_F(ModalFormTest, DestroyedWithItsOwnerItGivesTheOwnerBack) {
  const HWND previous = ApplicationWindow();
  dialog.Open(HostHandle());
  ASSERT_NE(previous, ApplicationWindow());
  // Skips EndModal, so the destruction of the window itself must enable the owner and restore the
  // application window.
  DestroyWindow(dialog.Handle());
  EXPECT_TRUE(IsWindowEnabled(HostHandle()));
  EXPECT_EQ(previous, ApplicationWindow());
  EXPECT_FALSE(dialog.Showing());
}

TEST_F(ModalFormTest, TabAndShiftTabFollowTheCreationOrder) {
  dialog.Open(HostHandle());
  ASSERT_EQ(dialog.First.Handle(), GetFocus());
  // The handles exist only after Open. The labels are passed over, Tab wraps from Cancel to the
  // first box, and Shift+Tab wraps back the other way.
  const struct {
    bool shift;
    HWND expected;
  } steps[] = {{false, dialog.Second.Handle()}, {false, dialog.Ok.Handle()},    {false, dialog.Cancel.Handle()},
               {false, dialog.First.Handle()},  {true, dialog.Cancel.Handle()}, {true, dialog.Ok.Handle()}};
  for (const auto& step : steps) {
    Press(VK_TAB, step.shift);
    EXPECT_EQ(step.expected, GetFocus());
  }
}

TEST_F(ModalFormTest, EnterClicksTheDefaultButtonAndEscTheCancelButtonFromABox) {
  dialog.Open(HostHandle());
  // The focus is in a box, not on a button, so the keys must find their buttons through the
  // dialog.
  SetFocus(dialog.Second.Handle());
  Press(VK_RETURN);
  Press(VK_ESCAPE);
  EXPECT_EQ((std::vector<std::wstring>{L"ok", L"cancel"}), dialog.clicks);
}

TEST_F(ModalFormTest, TheCloseBoxClicksCancel) {
  dialog.Open(HostHandle());
  SendMessageW(dialog.Handle(), WM_CLOSE, 0, 0);
  // Handles whatever the close request may have posted before the clicks are compared.
  PumpKeys();
  EXPECT_EQ((std::vector<std::wstring>{L"cancel"}), dialog.clicks);
  // Closing is left to the Cancel handler, and this one only records.
  EXPECT_TRUE(IsWindow(dialog.Handle()));
}

TEST_F(ModalFormTest, ALabelsMnemonicFocusesTheBoxAfterIt) {
  dialog.Open(HostHandle());
  // Goes to the second box first, since the first has the focus already. The small s matches &S,
  // so case does not count.
  AltLetter(L's');
  EXPECT_EQ(dialog.Second.Handle(), GetFocus());
  AltLetter(L'F');
  EXPECT_EQ(dialog.First.Handle(), GetFocus());
}

TEST_F(ModalFormTest, TypedLettersGoToTheBoxAndRaiseItsChange) {
  dialog.Open(HostHandle());
  std::vector<std::wstring> changes;
  dialog.First.OnChange = [&changes](TEditBox& sender) { changes.push_back(sender.Text()); };
  // Selects all the text, so the typed letter replaces "one" instead of joining it.
  SendMessageW(dialog.First.Handle(), EM_SETSEL, 0, -1);
  // The letter is also the mnemonic of the second label; without Alt it must stay text, as the
  // focus check at the end confirms.
  PostMessageW(dialog.First.Handle(), WM_CHAR, L's', 1);
  PumpKeys();
  // A text set by the program raises OnChange just as typing does, once for each change.
  dialog.First.SetText(L"set");
  EXPECT_EQ((std::vector<std::wstring>{L"s", L"set"}), changes);
  EXPECT_EQ(dialog.First.Handle(), GetFocus());
}

TEST_F(ModalFormTest, TheOwnersFocusedControlHasTheFocusAgainAfterTheEnd) {
  // Built and called in place, so that the setup of the box stays out of the test's own steps.
  TEditBox& ownersBox = [this]() -> TEditBox& {
    TCreateArgs args;
    args.x = 10;
    args.y = 300;
    args.width = 100;
    args.height = 22;
    return Make<TEditBox>(args);
  }();
  // Must come before Open: the focus to be restored is the one the owner had when the dialog
  // opened.
  SetFocus(ownersBox.Handle());
  dialog.Open(HostHandle());
  ASSERT_EQ(dialog.First.Handle(), GetFocus());
  dialog.EndModal();
  EXPECT_EQ(ownersBox.Handle(), GetFocus());
}

}  // namespace

}  // namespace zarn::uitest
