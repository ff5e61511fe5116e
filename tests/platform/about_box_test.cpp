#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/Utils.h"
#include "platform/VerRes.h"
#include "platform/module_path.h"

namespace zarn {
namespace {

// What the box showed, read by a timer that runs inside the box's modal loop
// and then presses OK.
struct ShownBox {
  bool seen = false;
  std::string caption;
  std::string text;
};
ShownBox shown;

BOOL CALLBACK CloseMessageBox(HWND window, LPARAM) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) != "#32770" || !IsWindowVisible(window)) return TRUE;
  char caption[256] = {};
  char text[512] = {};
  GetWindowTextA(window, caption, sizeof caption);
  GetDlgItemTextA(window, 0xFFFF, text, sizeof text);  // The box's message control.
  shown = {true, caption, text};
  PostMessageA(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) {
  if (!shown.seen) EnumThreadWindows(GetCurrentThreadId(), CloseMessageBox, 0);
}

TEST(AboutBox, ShowsNameVersionBuildAndTheExecutablesTimeStamp) {
  const std::string exe = ExecutablePath();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForBox);
  ASSERT_NE(0u, timer);
  ShowAbout();
  KillTimer(nullptr, timer);

  ASSERT_TRUE(shown.seen);
  EXPECT_EQ("platform_tests", shown.caption);
  EXPECT_EQ("Zarn ver.1.0(Build:1.0.0.1)\r\nTimeStamp:" +
                FormatTimeStamp(FileModifiedTime(exe), "/", ":"),
            shown.text);
  EXPECT_EQ(std::string::npos, shown.text.find("1899")) << "the executable was not found";
}

}  // namespace
}  // namespace zarn
