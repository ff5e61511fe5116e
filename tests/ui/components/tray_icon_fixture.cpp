/*
 * Supplies what the tray icon tests share: icons with recorded events, simulated notifications,
 * readable names for sent records and ways to wait for messages. Notify sends a mouse message to
 * the callback window as the notification area would, the icon's handlers turn it into strings in
 * events, and SentMessages does the same for the records in sent, so tests compare plain lists.
 * SetUp and TearDown enclose each test with checks that no icon, callback window or thread is left
 * over, which is why a test must release its icons before it ends.
 */
#include "tests/ui/components/tray_icon_fixture.h"

#include <tlhelp32.h>

#include <string>

#include "platform/win32_handle.h"
#include "ui/components/TrayCallbackWindow.h"

namespace zarn::uitest {

namespace {

// A message without a name here keeps its number in the text, so an unexpected one is readable in
// a failed comparison.
std::string MessageName(DWORD message) {
  switch (message) {
    case NIM_ADD:
      return "add";
    case NIM_MODIFY:
      return "modify";
    case NIM_DELETE:
      return "delete";
    default:
      return "message " + std::to_string(message);
  }
}

std::string ButtonName(TMouseButton button) {
  return button == mbLeft ? "left" : button == mbRight ? "right" : "middle";
}

std::string ShiftName(TShiftState shift) {
  std::string name = "{";
  if (shift & ssLeft) name += "left";
  if (shift & ssRight) name += "right";
  if (shift & ssMiddle) name += "middle";
  // Marks bits other than the three buttons, so an unexpected modifier fails the comparison
  // instead of going unnoticed. Left and right together give "{leftright}", no bits at all give
  // "{}".
  if (shift & ~(ssLeft | ssRight | ssMiddle)) name += "+other";
  return name + "}";
}

std::string Point(int x, int y) {
  std::string text(1, ' ');
  text += std::to_string(x);
  text += ',';
  text += std::to_string(y);
  return text;
}

}  // namespace

TRecordingPopupMenu::TRecordingPopupMenu() { Add(std::make_unique<TMenuItem>(L"item")); }

void TRecordingPopupMenu::Popup(HWND window, int x, int y) {
  // Recorded before the base class opens the menu, so the foreground window is the one that was
  // active when the call came in.
  calls.push_back({window, {x, y}, GetForegroundWindow()});
  TPopupMenu::Popup(window, x, y);
}

void TrayIconTest::SetUp() {
  UiTest::SetUp();
  ASSERT_TRUE(TrayIconList().empty()) << "an icon outlived an earlier test";
  // Taken after the base set-up, so threads started there belong to the baseline and aren't
  // reported as left behind.
  threadsBefore = ThreadCount();
}

void TrayIconTest::TearDown() {
  EXPECT_TRUE(TrayIconList().empty()) << "icons left behind";
  EXPECT_EQ(nullptr, FindCallbackWindow()) << "the callback window outlived the icons";
  EXPECT_EQ(threadsBefore, ThreadCount()) << "click threads left behind";
  // The base class goes last, so the checks above run while its part of the fixture still exists.
  UiTest::TearDown();
}

IdlePtr<TTrayIcon> TrayIconTest::MakeIcon(bool withPicture) {
  auto icon = MakeIdlePtr<TTrayIcon>(&Host());
  if (withPicture) icon->Icon().SetHandle(NewIconPicture());
  return icon;
}

void TrayIconTest::Notify(const TTrayIcon& icon, UINT mouseMessage) {
  // wParam carries the icon's id and lParam the mouse message. SendMessageW returns after the
  // window has handled it, so events raised directly are in the list by then.
  SendMessageW(FindCallbackWindow(), TTrayIcon::CallbackMessage, icon.IconId(), mouseMessage);
}

void TrayIconTest::RecordEvents(TTrayIcon& icon) {
  // The handlers capture the fixture, so the icon must not raise events after the fixture is gone.
  icon.OnClick = [this](TTrayIcon&) { events.push_back("click"); };
  icon.OnDblClick = [this](TTrayIcon&) { events.push_back("dblclick"); };
  icon.OnMouseDown = [this](TTrayIcon&, TMouseButton button, TShiftState shift, int x, int y) {
    events.push_back("down " + ButtonName(button) + " " + ShiftName(shift) + Point(x, y));
  };
  icon.OnMouseUp = [this](TTrayIcon&, TMouseButton button, TShiftState shift, int x, int y) {
    events.push_back("up " + ButtonName(button) + " " + ShiftName(shift) + Point(x, y));
  };
  icon.OnMouseMove = [this](TTrayIcon&, TShiftState shift, int x, int y) {
    events.push_back("move " + ShiftName(shift) + Point(x, y));
  };
}

std::vector<std::string> TrayIconTest::SentMessages() const {
  std::vector<std::string> messages;
  for (const auto& record : sent) {
    messages.push_back(MessageName(record.message) + " " + std::to_string(record.data.uID));
  }
  return messages;
}

// LoadIconA returns a shared system icon that must not be destroyed. The copy is a handle of its
// own, which its holder has to destroy.
HICON NewIconPicture() { return CopyIcon(LoadIconA(nullptr, IDI_APPLICATION)); }

static BOOL CALLBACK TakeIfCallbackWindow(HWND window, LPARAM found) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  // TRUE goes on to the next window; returning FALSE after a match ends the enumeration, so the
  // first match is kept.
  if (std::wstring(name) != TCallbackWindow::ClassName) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND FindCallbackWindow() {
  HWND found = nullptr;
  // Looks at windows of the calling thread alone, so it has to run on the thread that created the
  // callback window. Without a match the result stays null.
  EnumThreadWindows(GetCurrentThreadId(), &TakeIfCallbackWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

int ThreadCount() {
  // Fails with INVALID_HANDLE_VALUE, as CreateFile does.
  UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return -1;
  THREADENTRY32 entry{};
  // Thread32First fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
       more = Thread32Next(snapshot.Get(), &entry)) {
    // A thread snapshot covers the whole system whatever process id is passed, so the threads of
    // other processes are sorted out here.
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  return count;
}

// Handles messages until done holds or the time is up, and returns what done last said. The
// condition is checked again after a message arrives or the wait runs out, so a change made by
// another thread without a message may be noticed late.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    const DWORD elapsed = GetTickCount() - start;
    // Asks once more, so a condition met during the last wait still counts as success.
    if (elapsed >= timeoutMs) return done();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    Pump();
  }
  return true;
}

void PumpFor(DWORD milliseconds) {
  // A condition that never holds makes the wait last the full time while messages are still
  // handled.
  PumpUntil([] { return false; }, milliseconds);
}

}  // namespace zarn::uitest
