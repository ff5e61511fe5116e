/*
 * Checks two duties of TForm: showing the hourglass over itself and its children, and ending the
 * message loop when the main form goes. TTestForm makes the protected creation and clean-up steps
 * reachable, counts the clean-ups and can make one fail. Real window messages drive both tests, so
 * the form's window procedure is what gets exercised.
 */
#include "ui/framework/form.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application_window.h"
#include "platform/win32_handle.h"
#include "tests/ui/ui_fixture.h"
#include "ui/framework/wait_cursor.h"

namespace zarn::uitest {

namespace {

class TTestForm : public TForm {
 public:
  // The flag is only stored here; it takes effect when Create hands it to CreateForm.
  explicit TTestForm(bool mainForm = false) : FMainForm(mainForm) {}
  void Create(const TCreateArgs& args) { CreateForm(args, FMainForm); }

  int destroys = 0;
  bool failDestroy = false;

 protected:
  // Counts before it throws, so a failed clean-up is counted too.
  void FormDestroy() override {
    ++destroys;
    if (failDestroy) throw std::runtime_error("the clean-up failed");
  }

 private:
  const bool FMainForm;
};

TCreateArgs FormBounds() {
  TCreateArgs args;
  args.x = 0;
  args.y = 0;
  args.width = 200;
  args.height = 100;
  return args;
}

class FormTest : public UiTest {};

// Children ask their parent first: the hourglass covers the form and every
// child, whatever cursor the child has of its own.
TEST_F(FormTest, TheHourglassCoversTheFormAndItsChildren) {
  TTestForm& form = Make<TTestForm>(FormBounds());
  const UniqueWindow child(CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, form.Handle(),
                                           nullptr, GetModuleHandleW(nullptr), nullptr));
  const HCURSOR hourglass = LoadCursorA(nullptr, IDC_WAIT);
  // Stays alive through the loop below; the hourglass is expected for as long as this object
  // exists.
  const TWaitCursor wait;
  for (const HWND under : {form.Handle(), child.Get()}) {
    // Clears the cursor, so the hourglass from the pass before cannot satisfy the check.
    SetCursor(nullptr);
    // The message goes to the form in both passes; wParam names the window under the pointer.
    const LRESULT handled = SendMessageW(form.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_TRUE(handled) << (under == form.Handle() ? "form" : "child");
    EXPECT_EQ(hourglass, GetCursor()) << (under == form.Handle() ? "form" : "child");
  }
}

// The message loop ends with the main form even when its clean-up fails.
TEST_F(FormTest, TheMainFormsFailedCleanUpIsShownAndStillEndsTheLoop) {
  TTestForm& form = Make<TTestForm>(FormBounds(), true);
  ASSERT_EQ(form.Handle(), ApplicationWindow());
  form.failDestroy = true;
  // The exception from FormDestroy must be caught inside the window procedure. Its text arrives in
  // errorBoxes, and the remaining steps of the destruction still run.
  DestroyWindow(form.Handle());

  EXPECT_EQ(1, form.destroys);
  EXPECT_EQ(std::vector<std::string>{"the clean-up failed"}, errorBoxes);
  errorBoxes.clear();
  EXPECT_EQ(nullptr, ApplicationWindow());
  MSG quit{};
  // Also takes WM_QUIT off the queue, where it would end the next message loop on this thread.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace

}  // namespace zarn::uitest
