/*
 * Keeps Win32 menu entries in step with item objects and routes command ids back to them. An item
 * other than a separator gets its id and a place in a process-wide map when constructed, and
 * AppendTo inserts it into a menu. From then on changes go through Update, which rewrites the
 * entry from the item's present state. A chosen command arrives at Dispatch, which finds the item
 * by id and lets Click run the action or handler. The map holds plain pointers, so the destructor
 * takes the item out.
 */
#include "ui/framework/menu_item.h"

#include <map>

#include "platform/win32_error.h"

namespace zarn {

namespace {

// Command ids of the process's menu items; menus from every window share them.
std::map<UINT, TMenuItem*>& Commands() {
  static std::map<UINT, TMenuItem*> commands;
  return commands;
}

UINT NextCommand() {
  // Counting up from 1000 leaves 0 free to mean "no command".
  static UINT next = 1000;
  return next++;
}

}  // namespace

TMenuItem::TMenuItem(std::wstring caption, std::function<void()> onClick)
    : FCaption(std::move(caption)), FOnClick(std::move(onClick)) {
  // A separator keeps command 0 and stays out of the map.
  if (FCaption != L"-") {
    FCommand = NextCommand();
    Commands()[FCommand] = this;
  }
}

TMenuItem::TMenuItem(TAction& action, TShortCut ownShortCut)
    : FAction(&action), FOwnShortCut(ownShortCut), FCommand(NextCommand()) {
  Commands()[FCommand] = this;
  // FParent is still null here, so an ActionChanged that comes before AppendTo has no effect.
  action.AddClient(*this);
}

TMenuItem::~TMenuItem() {
  if (FAction) FAction->RemoveClient(*this);
  if (FCommand) Commands().erase(FCommand);
  // The submenu belongs to FSubmenu; the parent must not destroy it too.
  if (FParent && FSubmenu.Get()) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = nullptr;
    SetMenuItemInfoW(FParent, FPosition, TRUE, &info);
  }
}

TMenuItem& TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
  // The first child turns the item into a submenu. Update passes the new handle to the parent's
  // entry; if the item is in no menu yet, Update does nothing and the later AppendTo passes it.
  if (!FSubmenu.Get()) {
    FSubmenu = UniqueMenu(CreatePopupMenu());
    Update();
  }
  item->AppendTo(FSubmenu.Get());
  FItems.push_back(std::move(item));
  return *FItems.back();
}

void TMenuItem::SetRadioItem(bool radio) {
  FRadio = radio;
  Update();
}

std::wstring TMenuItem::Caption() const { return FAction ? FAction->Caption() : FCaption; }

TShortCut TMenuItem::ShortCut() const {
  if (FOwnShortCut.key) return FOwnShortCut;
  return FAction ? FAction->ShortCut() : TShortCut{};
}

bool TMenuItem::Enabled() const { return FAction ? FAction->Enabled() : FEnabled; }

bool TMenuItem::Checked() const { return FAction ? FAction->Checked() : FChecked; }

void TMenuItem::SetEnabled(bool enabled) {
  if (FAction) {
    // The state is the action's: the item's own flag stays untouched, and its entry is rewritten
    // through ActionChanged.
    FAction->SetEnabled(enabled);
  } else {
    FEnabled = enabled;
    Update();
  }
}

void TMenuItem::SetChecked(bool checked) {
  if (FAction) {
    FAction->SetChecked(checked);
  } else {
    FChecked = checked;
    Update();
  }
}

bool TMenuItem::Click() {
  // An item with a submenu runs nothing, even if its id is dispatched.
  if (!Enabled() || FSubmenu.Get()) return false;
  if (FAction) return FAction->Execute();
  if (FOnClick) FOnClick();
  return true;
}

bool TMenuItem::Dispatch(UINT command) {
  const auto found = Commands().find(command);
  if (found == Commands().end()) return false;
  found->second->Click();
  // True means that the id was known, not that anything ran: a disabled item also ends here.
  return true;
}

void TMenuItem::CollectAccelerators(const TMenuItem& item, std::vector<ACCEL>& entries) {
  const TShortCut shortCut = item.ShortCut();
  if (shortCut.key && item.FCommand) {
    // The modifiers share a byte with FVIRTKEY, so they have to be ACCEL flag bits.
    entries.push_back(ACCEL{static_cast<BYTE>(FVIRTKEY | shortCut.modifiers), shortCut.key,
                            static_cast<WORD>(item.FCommand)});
  }
  for (const auto& child : item.FItems) CollectAccelerators(*child, entries);
}

void TMenuItem::AppendTo(HMENU menu) {
  FParent = menu;
  // The count before the insertion is the new entry's index: in a menu of three entries it is 3.
  // Update later addresses the entry by this position, so the entries before it must stay in
  // place.
  FPosition = static_cast<UINT>(GetMenuItemCount(menu));
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  // Only the type is set here; Update fills in the rest, which a separator does not need.
  info.fMask = MIIM_FTYPE;
  info.fType = Caption() == L"-" ? MFT_SEPARATOR : MFT_STRING;
  if (!InsertMenuItemW(menu, FPosition, TRUE, &info)) RaiseLastError("InsertMenuItem");
  Update();
}

void TMenuItem::ActionChanged(const TAction& /*action*/) { Update(); }

void TMenuItem::Update() {
  if (!FParent) return;
  const std::wstring caption = Caption();
  if (caption == L"-") return;
  std::wstring text = caption;
  const TShortCut shortCut = ShortCut();
  // The tab puts the shortcut in the menu's right-hand column.
  if (shortCut.key) text += L"\t" + ShortCutText(shortCut);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
  info.fType = MFT_STRING | (FRadio ? MFT_RADIOCHECK : 0);
  info.fState = (Enabled() ? MFS_ENABLED : MFS_DISABLED) | (Checked() ? MFS_CHECKED : MFS_UNCHECKED);
  info.wID = FCommand;
  info.hSubMenu = FSubmenu.Get();
  info.dwTypeData = text.data();
  SetMenuItemInfoW(FParent, FPosition, TRUE, &info);
}

TMenuItem& TMenuItems::Add(std::unique_ptr<TMenuItem> item) {
  item->AppendTo(FMenu);
  FItems.push_back(std::move(item));
  return *FItems.back();
}

std::vector<ACCEL> TMenuItems::Accelerators() const {
  std::vector<ACCEL> entries;
  for (const auto& item : FItems) TMenuItem::CollectAccelerators(*item, entries);
  return entries;
}

TAccelerators::TAccelerators(const std::vector<ACCEL>& entries) {
  // A table cannot be created from zero entries, so the handle stays null.
  if (entries.empty()) return;
  auto copy = entries;
  FHandle.Reset(CreateAcceleratorTableW(copy.data(), static_cast<int>(copy.size())));
}

}  // namespace zarn
