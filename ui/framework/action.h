#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zarn {

// A key with its modifiers (FCONTROL, FALT, FSHIFT); key 0 means none.
struct TShortCut {
  WORD key = 0;
  BYTE modifiers = 0;
  bool operator==(const TShortCut&) const = default;
};

// "Ctrl+O", "Alt+Enter", "F1": the text a menu shows after a tab.
std::wstring ShortCutText(TShortCut shortCut);

class TAction;

// A menu item or button that mirrors an action.
class IActionClient {
 public:
  virtual void ActionChanged(const TAction& action) = 0;

 protected:
  ~IActionClient() = default;
};

// A command with its caption, shortcut, enabled and checked state, shown by
// every client bound to it.
class TAction {
 public:
  TAction(std::wstring caption, TShortCut shortCut, std::function<void()> onExecute);
  TAction(const TAction&) = delete;
  TAction& operator=(const TAction&) = delete;

  const std::wstring& Caption() const { return FCaption; }
  void SetCaption(const std::wstring& caption);
  TShortCut ShortCut() const { return FShortCut; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  bool Checked() const { return FChecked; }
  void SetChecked(bool checked);

  // Runs the handler when the action is enabled; false when it is not.
  bool Execute();

  void AddClient(IActionClient& client);
  void RemoveClient(IActionClient& client);

 private:
  void Changed();

  std::wstring FCaption;
  TShortCut FShortCut;
  bool FEnabled = true;
  bool FChecked = false;
  std::function<void()> FOnExecute;
  std::vector<IActionClient*> FClients;
};

}  // namespace zarn
