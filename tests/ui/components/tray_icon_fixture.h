#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/components/TrayIcon.h"
#include "ui/components/notify_icon_data.h"
#include "ui/framework/popup_menu.h"

namespace zarn::uitest {

// One call of the shell seam: the message and a copy of the record.
struct TSentRecord {
  DWORD message;
  TNotifyIconData data;
  std::string Tip() const { return data.szTip; }
};

// One call of the balloon's seam.
struct TSentBalloon {
  DWORD message;
  TNotifyIconBalloonData data;
};

// A popup menu with one item that notes where and for whom it was opened
// before it really opens (the test host closes it at once).
class TRecordingPopupMenu : public TPopupMenu {
 public:
  TRecordingPopupMenu();
  struct TCall {
    HWND window;
    POINT at;
    HWND foreground;
  };
  std::vector<TCall> calls;

  void Popup(HWND window, int x, int y) override;
};

// Window tests of the notification-area icon: the shell seam records every
// record sent and gives the result set in results (TRUE otherwise); each
// test must leave no icon, no callback window and no click thread behind.
class TrayIconTest : public UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An icon owned by the host window; with a picture of its own unless told.
  IdlePtr<TTrayIcon> MakeIcon(bool withPicture = true);
  // Sends the shell's callback message for the icon.
  void Notify(const TTrayIcon& icon, UINT mouseMessage);
  // Every event of the icon, written to events as it is raised.
  void RecordEvents(TTrayIcon& icon);
  // Messages sent through the seam, as "add 1", "modify 2", "delete 1".
  std::vector<std::string> SentMessages() const;

  std::vector<TSentRecord> sent;
  std::map<DWORD, BOOL> results;
  // The balloon's records, apart from the icon's own; refused when set.
  std::vector<TSentBalloon> balloons;
  bool refuseBalloons = false;
  std::vector<std::string> events;
  int threadsBefore = 0;

 private:
  THookInstall<TShellNotifySignature> FShell =
      InstallHook(ShellNotifyHook(), [this](DWORD message, const TNotifyIconData& data) {
        sent.push_back({message, data});
        const auto result = results.find(message);
        return result == results.end() ? TRUE : result->second;
      });
  THookInstall<TShellBalloonSignature> FBalloonShell =
      InstallHook(ShellBalloonHook(), [this](DWORD message, const TNotifyIconBalloonData& data) {
        balloons.push_back({message, data});
        return refuseBalloons ? FALSE : TRUE;
      });
};

// A picture the caller owns.
HICON NewIconPicture();
// This thread's callback window, or nullptr when there is none.
HWND FindCallbackWindow();
// Threads of this process.
int ThreadCount();
// Handles messages until done() holds or timeoutMs passes; done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
void PumpFor(DWORD milliseconds);

}  // namespace zarn::uitest
