/*
 * Opens the about box and compares its caption and text with the expected ones. ShowAbout returns
 * only once the box is closed, so a TDialogAnswer made beforehand runs a callback that copies both
 * texts into a ShownBox and then presses OK.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/Utils.h"
#include "platform/VerRes.h"
#include "platform/module_path.h"
#include "tests/platform/dialog_answer_fixture.h"

namespace zarn {
namespace {

// What the box showed, read inside its modal loop before OK is pressed.
struct ShownBox {
  std::string caption;
  std::string text;
};

TEST(AboutBox, ShowsNameVersionBuildAndTheExecutablesTimeStamp) {
  const std::string exe = ExecutablePath();
  ShownBox shown;
  {
    const wintest::TDialogAnswer ok([&shown](HWND box) {
      char caption[256] = {};
      char text[512] = {};
      GetWindowTextA(box, caption, sizeof caption);
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // The box's message control.
      shown = {caption, text};
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    ShowAbout();
    ASSERT_TRUE(ok.Answered());
  }

  EXPECT_EQ("platform_tests", shown.caption);
  // The stamp is worked out from the executable's own modified time, so a rebuild doesn't break
  // the test.
  EXPECT_EQ("Zarn ver.1.0(Build:1.0.0.1)\r\nTimeStamp:" +
                FormatTimeStamp(FileModifiedTime(exe), "/", ":"),
            shown.text);
  EXPECT_EQ(std::string::npos, shown.text.find("1899")) << "the executable was not found";
}

}  // namespace
}  // namespace zarn
