/*
 * Builds the window's menu bar, the popup of the task grid and the menu of the tray icon. Most
 * entries wrap one of the form's actions, and one action may back entries in several menus, as
 * starting and stopping does in the bar and the tray. Filling comes first, then the bar and the
 * popup's keys are attached to the window.
 */
#include "platform/VerRes.h"
#include "ui/main.h"

namespace zarn {

namespace {

std::unique_ptr<TMenuItem> Item(TAction& action, TShortCut ownShortCut = {}) {
  return std::make_unique<TMenuItem>(action, ownShortCut);
}

}  // namespace

void TMainForm::CreateMenus() {
  // Each item is handed over by unique_ptr, so the pointers kept here and below own nothing.
  FileMenu = &MainMenu1.Add(std::make_unique<TMenuItem>(L"ﾌｧｲﾙ(&F)"));
  FileNewItem = &FileMenu->Add(Item(ActionFileNew));
  FileOpenItem = &FileMenu->Add(Item(ActionFileOpen));
  FileMenu->Add(TMenuItem::Separator());  // N5
  N2 = &FileMenu->Add(Item(ActionZarnStart));
  FileExecuteCurrentTaskItem = &FileMenu->Add(Item(ActionExecuteCurrentTask, {VK_RETURN, FALT}));
  FileMenu->Add(TMenuItem::Separator());  // N6
  N3 = &FileMenu->Add(Item(ActionConfig));
  FileTaskAddItem = &FileMenu->Add(Item(ActionTaskAdd));
  FileTaskEditItem = &FileMenu->Add(Item(ActionTaskEdit));
  FileTaskDeleteItem = &FileMenu->Add(Item(ActionTaskDelete));
  FileTaskEnableItem = &FileMenu->Add(Item(ActionTaskEnable));
  FileStopRunItem = &FileMenu->Add(Item(ActionStopRun));
  FileMenu->Add(TMenuItem::Separator());
  FileStartAtLogonItem = &FileMenu->Add(Item(ActionStartAtLogon));
  FileMenu->Add(TMenuItem::Separator());  // N1
  ExitItem = &FileMenu->Add(Item(ActionExit));

  LogMenu = &MainMenu1.Add(std::make_unique<TMenuItem>(L"ﾛｸﾞ(&L)"));
  ActionShowLog1 = &LogMenu->Add(Item(ActionShowLog));
  FileLogLevel = &LogMenu->Add(std::make_unique<TMenuItem>(L"ﾛｸﾞの出力ﾚﾍﾞﾙ"));
  llInfoItem = &FileLogLevel->Add(Item(ActionSetLogLevelToInfo));
  llDebugItem = &FileLogLevel->Add(Item(ActionSetLogLevelToDebug));
  llInfoItem->SetRadioItem(true);
  llDebugItem->SetRadioItem(true);
  // Info is level 0, the value ReadSwitches falls back to when no LogLevel is saved, so the first
  // mark agrees with that default.
  ActionSetLogLevelToInfo.SetChecked(true);
  FileLogWriteToEventLogItem = &LogMenu->Add(Item(ActionLogWriteToEventLog));
  FileNotifyFailuresItem = &LogMenu->Add(Item(ActionNotifyFailures));

  HelpMenu = &MainMenu1.Add(std::make_unique<TMenuItem>(L"ﾍﾙﾌﾟ(&H)"));
  HelpItem = &HelpMenu->Add(Item(ActionHelp));
  // The handler captures the form, so this item must not outlive it.
  AboutItem = &HelpMenu->Add(std::make_unique<TMenuItem>(L"ﾊﾞｰｼﾞｮﾝ情報(&A)...", [this] { AboutItemClick(); }));

  // CreateTrayIcon sets this menu for both mouse buttons: an entry added here shows for either.
  ppmLBZarnStart = &ppmLB.Add(Item(ActionZarnStart));
  ppmLBShowLog = &ppmLB.Add(Item(ActionShowLog));
  ppmLB.Add(TMenuItem::Separator());  // N4
  ppmLBExit = &ppmLB.Add(Item(ActionExit));
  ppmLBShowMainForm = &ppmLB.Add(Item(ActionShowMainForm));
  ppmLBStartAtLogon = &ppmLB.Add(Item(ActionStartAtLogon));

  ppmExecuteCurrentTask = &ppm.Add(Item(ActionExecuteCurrentTask));
  ppmTaskEdit = &ppm.Add(Item(ActionTaskEdit));
  // The grid is the window's one control for keys: Delete there deletes.
  ppmTaskDelete = &ppm.Add(Item(ActionTaskDelete, {VK_DELETE, 0}));
  ppmTaskEnable = &ppm.Add(Item(ActionTaskEnable));
  ppmStopRun = &ppm.Add(Item(ActionStopRun));

  SetMainMenu(&MainMenu1);
  // Runs after the last ppm.Add so that Delete is among the items passed.
  AddShortCuts(ppm.Items());
}

void TMainForm::AboutItemClick() { ShowAbout(); }

}  // namespace zarn
