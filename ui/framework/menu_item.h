#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32_handle.h"
#include "ui/framework/action.h"

namespace zarn {

// One item of a menu: a command bound to an action or with its own click
// handler, a separator ("-") or a submenu. A bound item shows the action's
// caption, shortcut, enabled and checked state; a disabled item runs
// nothing. Commands reach the item through Dispatch with its command id.
class TMenuItem : public IActionClient {
 public:
  explicit TMenuItem(std::wstring caption, std::function<void()> onClick = nullptr);
  // ownShortCut, when set, replaces the action's on this item.
  explicit TMenuItem(TAction& action, TShortCut ownShortCut = {});
  ~TMenuItem();
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  static std::unique_ptr<TMenuItem> Separator() { return std::make_unique<TMenuItem>(L"-"); }

  // Makes this item a submenu holding item; returns the item.
  TMenuItem& Add(std::unique_ptr<TMenuItem> item);
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return FItems; }
  HMENU Submenu() const { return FSubmenu.Get(); }

  // Drawn with a radio mark instead of a check mark.
  void SetRadioItem(bool radio);

  std::wstring Caption() const;
  TShortCut ShortCut() const;
  bool Enabled() const;
  bool Checked() const;
  void SetEnabled(bool enabled);
  void SetChecked(bool checked);
  UINT Command() const { return FCommand; }
  TAction* Action() const { return FAction; }

  // Runs the bound action or the click handler; false when disabled.
  bool Click();

  // Runs the item with this command id; false when none has it.
  static bool Dispatch(UINT command);
  // The shortcuts of item and its submenus, as accelerator entries.
  static void CollectAccelerators(const TMenuItem& item, std::vector<ACCEL>& entries);

  // Appends the item at the end of menu.
  void AppendTo(HMENU menu);

  void ActionChanged(const TAction& action) override;

 private:
  void Update();

  std::wstring FCaption;
  std::function<void()> FOnClick;
  TAction* FAction = nullptr;
  TShortCut FOwnShortCut;
  bool FEnabled = true;
  bool FChecked = false;
  bool FRadio = false;
  UINT FCommand = 0;
  HMENU FParent = nullptr;
  UINT FPosition = 0;
  UniqueMenu FSubmenu;
  std::vector<std::unique_ptr<TMenuItem>> FItems;
};

// The items of a menu bar or a popup menu, appended to its handle. The
// handle belongs to the menu's owner (TMainMenu, a popup menu object).
class TMenuItems {
 public:
  explicit TMenuItems(HMENU menu) : FMenu(menu) {}
  TMenuItems(const TMenuItems&) = delete;
  TMenuItems& operator=(const TMenuItems&) = delete;

  TMenuItem& Add(std::unique_ptr<TMenuItem> item);
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return FItems; }
  HMENU Handle() const { return FMenu; }
  std::vector<ACCEL> Accelerators() const;

 private:
  HMENU FMenu;
  std::vector<std::unique_ptr<TMenuItem>> FItems;
};

// A window's menu bar. The window must let go of it before it is destroyed
// (SetMenu(window, nullptr)), or both would destroy the menu.
class TMainMenu {
 public:
  TMainMenu() : FMenu(CreateMenu()), FItems(FMenu.Get()) {}
  TMenuItem& Add(std::unique_ptr<TMenuItem> item) { return FItems.Add(std::move(item)); }
  const TMenuItems& Items() const { return FItems; }
  HMENU Handle() const { return FMenu.Get(); }

 private:
  // Declared first: the items let go of their submenus before it goes.
  UniqueMenu FMenu;
  TMenuItems FItems;
};

// Owns an accelerator table.
class TAccelerators {
 public:
  TAccelerators() = default;
  explicit TAccelerators(const std::vector<ACCEL>& entries);
  HACCEL Handle() const { return FHandle.Get(); }

 private:
  UniqueAcceleratorTable FHandle;
};

}  // namespace zarn
