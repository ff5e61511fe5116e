/*
 * Checks that the main window hands out the program's MAINICON at the system's big and small
 * sizes, both as the icon set on the window itself and as the one in its window class. Handles are
 * compared, not pixels, so an icon loaded at the other size and stretched would fail.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/main/main_form_fixture.h"

namespace zarn::maintest {

namespace {

class MainIconTest : public MainFormTest {};

TEST_F(MainIconTest, TheTitleBarTaskbarAndAltTabGetTheProgramsIconInBothSizes) {
  const HWND window = Open().Handle();
  const struct {
    const char* name;
    WPARAM which;
    int classIndex;
    int width;
    int height;
  } cases[] = {
      {"big", ICON_BIG, GCLP_HICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
      {"small", ICON_SMALL, GCLP_HICONSM, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)},
  };
  // A shared load of the same resource and size gives the same handle.
  for (const auto& c : cases) {
    const auto program = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, c.width, c.height, LR_SHARED));
    // A window without an icon answers null too, so without this stop a failed load would pass the
    // comparisons below.
    ASSERT_NE(nullptr, program) << c.name;
    EXPECT_EQ(program, reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, c.which, 0))) << c.name;
    EXPECT_EQ(program, reinterpret_cast<HICON>(GetClassLongPtrW(window, c.classIndex))) << c.name;
  }
}

}  // namespace

}  // namespace zarn::maintest
