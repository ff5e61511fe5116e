/*
 * Keeps the state of a command in one place and pushes it to the clients bound to it. A setter
 * that really changes something calls Changed, which tells each client to read the action again.
 * Clients are held as plain pointers and not owned, so one must be removed before it is destroyed.
 */
#include "ui/framework/action.h"

#include <algorithm>

namespace zarn {

namespace {

std::wstring KeyName(WORD key) {
  // The function keys have consecutive codes: VK_F5 is VK_F1 + 4, which gives F5.
  if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
  switch (key) {
    case VK_RETURN:
      return L"Enter";
    case VK_ESCAPE:
      return L"Esc";
    case VK_DELETE:
      return L"Del";
    case VK_INSERT:
      return L"Ins";
    case VK_SPACE:
      return L"Space";
    case VK_TAB:
      return L"Tab";
    default:
      break;
  }
  // The virtual-key codes of digits and capital letters equal their character codes.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::wstring(1, static_cast<wchar_t>(key));
  return L"";
}

}  // namespace

std::wstring ShortCutText(TShortCut shortCut) {
  if (shortCut.key == 0) return L"";
  std::wstring text;
  if (shortCut.modifiers & FSHIFT) text += L"Shift+";
  if (shortCut.modifiers & FCONTROL) text += L"Ctrl+";
  if (shortCut.modifiers & FALT) text += L"Alt+";
  return text + KeyName(shortCut.key);
}

TAction::TAction(std::wstring caption, TShortCut shortCut, std::function<void()> onExecute)
    : FCaption(std::move(caption)), FShortCut(shortCut), FOnExecute(std::move(onExecute)) {}

void TAction::SetCaption(const std::wstring& caption) {
  // Setting the same value again tells nobody, which also stops a client that writes the value
  // back from looping.
  if (caption == FCaption) return;
  FCaption = caption;
  Changed();
}

void TAction::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Changed();
}

void TAction::SetChecked(bool checked) {
  if (checked == FChecked) return;
  FChecked = checked;
  Changed();
}

bool TAction::Execute() {
  if (!FEnabled) return false;
  if (FOnExecute) FOnExecute();
  return true;
}

void TAction::AddClient(IActionClient& client) {
  FClients.push_back(&client);
  // Told at once, a new client shows the current state without waiting for a change.
  client.ActionChanged(*this);
}

void TAction::RemoveClient(IActionClient& client) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), &client), FClients.end());
}

void TAction::Changed() {
  // A client may unbind itself while it is told.
  const std::vector<IActionClient*> clients = FClients;
  for (IActionClient* client : clients) client->ActionChanged(*this);
}

}  // namespace zarn
