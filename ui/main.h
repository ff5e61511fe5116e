#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/saving/task_edit.h"
#include "engine/scheduler/zarn_manage.h"
#include "platform/logon_start.h"
#include "platform/schedule_claim.h"
#include "platform/win32_system.h"
#include "ui/components/GridX.h"
#include "ui/components/TrayIcon.h"
#include "ui/framework/action.h"
#include "ui/framework/form.h"
#include "ui/framework/ini_file.h"
#include "ui/framework/label.h"
#include "ui/framework/menu_item.h"
#include "ui/framework/open_dialog.h"
#include "ui/framework/panel.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/speed_button.h"
#include "ui/framework/status_bar.h"
#include "ui/task_dialog.h"
#include "ui/task_list_view.h"
#include "ui/window_system.h"

namespace zarn {

// The program's window: the task list of one schedule file, the start/stop
// button, the status of the last check or run, the menus, the icon in the
// notification area and the settings file beside the executable.
class TMainForm : public TForm {
 public:
  // parameters: the command line after the program's name, ANSI.
  explicit TMainForm(std::vector<std::string> parameters);
  ~TMainForm() override;

  // Creates the window (FormCreate runs); the main form ends the message
  // loop when it is destroyed.
  void Create(bool mainForm = true);
  // Shows the window as the program starts, with the command line's
  // showCommand; with "--hidden" (any letter case) the window stays hidden,
  // its icon in the notification area, and the command line is handled all
  // the same.
  void ShowAtStart(int showCommand);

  // Raises Exception when the file is missing or cannot be read; the window
  // is then left without a schedule.
  void OpenScheduleFile(const std::string& path);
  void SetScheduleLoaded(bool loaded);
  void SetLogLevel(std::uint8_t level);
  void WMTasksUpdated();
  void WMTasksReloaded();
  // The scheduler stopped by itself: shown as stopped.
  void WMSchedulerStopped();
  // A check ended with failures: a balloon from the icon tells the first and
  // how many more, unless notifying is switched off.
  void WMCheckFailed();
  // Runs ended badly outside a check: the same balloon, for the run failures.
  void WMRunsFailed();
  // A click on that balloon: the window comes up with the first failed
  // task's row selected.
  void BalloonClick();

  // A new, empty schedule file under a name the save dialog asks for,
  // opened at once; nothing changes when it cannot be written.
  void ActionFileNewExecute();
  void ActionFileOpenExecute();
  void ActionZarnStartExecute();
  void ActionExecuteCurrentTaskExecute();
  void ActionConfigExecute();
  // main_task_edit.cpp
  void ActionTaskAddExecute();
  void ActionTaskEditExecute();
  void ActionTaskDeleteExecute();
  // Turns the selected task off, or on again: its one element saved.
  void ActionTaskEnableExecute();
  // Ends the selected task's runs in progress, after asking.
  void ActionStopRunExecute();
  void ActionExitExecute();
  void ActionShowLogExecute();
  void ActionSetLogLevelToInfoExecute();
  void ActionSetLogLevelToDebugExecute();
  void ActionLogWriteToEventLogExecute();
  void ActionHelpExecute();
  void ActionShowMainFormExecute();
  void ActionNotifyFailuresExecute();
  // main_logon_start.cpp: the File and icon menus' "start with Windows".
  void ActionStartAtLogonExecute();
  // The check shows what the registry holds for the open file.
  void UpdateStartAtLogon();
  void GridSelectCell(TStringGrid& sender, TSelectCellEvent& event);
  void AboutItemClick();

  TZarnManage& Manager() const { return *FManager; }
  TIniFile& IniFile() const { return *FIniFile; }
  const std::string& ScheduleFileName() const { return FScheduleFileName; }
  bool ScheduleLoaded() const { return FScheduleLoaded; }

  // --- Actions ---
  TAction ActionFileNew;
  TAction ActionFileOpen;
  TAction ActionZarnStart;
  TAction ActionExecuteCurrentTask;
  TAction ActionConfig;
  TAction ActionTaskAdd;
  TAction ActionTaskEdit;
  TAction ActionTaskDelete;
  // Its caption says what it does to the selected task.
  TAction ActionTaskEnable;
  static constexpr const wchar_t* kTurnOffCaption = L"ﾀｽｸを無効にする(&O)";
  static constexpr const wchar_t* kTurnOnCaption = L"ﾀｽｸを有効にする(&O)";
  // Enabled while the selected task has a run in progress.
  TAction ActionStopRun;
  TAction ActionExit;
  TAction ActionShowLog;
  TAction ActionSetLogLevelToInfo;
  TAction ActionSetLogLevelToDebug;
  TAction ActionLogWriteToEventLog;
  TAction ActionHelp;
  TAction ActionShowMainForm;
  TAction ActionNotifyFailures;
  TAction ActionStartAtLogon;
  // Where the logon entries go; tests name a key of their own.
  TLogonRunKey LogonRunKey;

  // --- Controls ---
  TPanel TopPanel;
  TSpeedButton ZarnStartBtn{ActionZarnStart};
  TLabel Label1;
  // In the grid's place while the schedule holds no task.
  TLabel NoTasksLabel;
  TStatusBar StatusBar;
  TStringGridX Grid;
  TOpenDialog OpenDialog;
  TSaveDialog NewFileDialog;

  // --- Menus; each item is owned by its menu ---
  TMainMenu MainMenu1;
  TPopupMenu ppmLB;
  TPopupMenu ppm;
  TMenuItem* FileMenu = nullptr;
  TMenuItem* FileNewItem = nullptr;
  TMenuItem* FileOpenItem = nullptr;
  TMenuItem* N2 = nullptr;
  TMenuItem* FileExecuteCurrentTaskItem = nullptr;
  TMenuItem* N3 = nullptr;
  TMenuItem* FileTaskAddItem = nullptr;
  TMenuItem* FileTaskEditItem = nullptr;
  TMenuItem* FileTaskDeleteItem = nullptr;
  TMenuItem* FileTaskEnableItem = nullptr;
  TMenuItem* FileStopRunItem = nullptr;
  TMenuItem* FileStartAtLogonItem = nullptr;
  TMenuItem* ExitItem = nullptr;
  TMenuItem* LogMenu = nullptr;
  TMenuItem* ActionShowLog1 = nullptr;
  TMenuItem* FileLogLevel = nullptr;
  TMenuItem* llInfoItem = nullptr;
  TMenuItem* llDebugItem = nullptr;
  TMenuItem* FileLogWriteToEventLogItem = nullptr;
  TMenuItem* FileNotifyFailuresItem = nullptr;
  TMenuItem* HelpMenu = nullptr;
  TMenuItem* HelpItem = nullptr;
  TMenuItem* AboutItem = nullptr;
  TMenuItem* ppmLBZarnStart = nullptr;
  TMenuItem* ppmLBShowLog = nullptr;
  TMenuItem* ppmLBExit = nullptr;
  TMenuItem* ppmLBShowMainForm = nullptr;
  TMenuItem* ppmLBStartAtLogon = nullptr;
  TMenuItem* ppmExecuteCurrentTask = nullptr;
  TMenuItem* ppmTaskEdit = nullptr;
  TMenuItem* ppmTaskDelete = nullptr;
  TMenuItem* ppmTaskEnable = nullptr;
  TMenuItem* ppmStopRun = nullptr;

  IdlePtr<TTrayIcon> TrayIcon;
  std::unique_ptr<TTaskListView> View;
  // The open task dialog, or the last one; freed when idle: its error box
  // runs a message loop in which this window may close.
  IdlePtr<TTaskDialog> TaskDialog;

 protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnSize(int width, int height) override;
  // The window's focus goes to the task list, where the keys move the
  // selection: as it opens, after every dialog and box.
  bool OnSetFocus() override;

 private:
  // main_menus.cpp
  void CreateMenus();
  // main_layout.cpp
  void CreateControls();
  void CreateTrayIcon();
  // main_settings.cpp
  void ReadBounds();
  // The columns' widths the user set, kept beside the window's bounds.
  void ReadColumnWidths();
  // The log level and the two switches of the "Default" section.
  void ReadSwitches();
  void WriteSettings();
  // Writes the settings while the session ends: nothing may wait for the
  // user then, so a failure goes to the log, not to the error box.
  void WriteSettingsQuietly() noexcept;
  // main_command_line.cpp
  void HandleCommandLine();
  // main_task_edit.cpp
  // The task the user chose for an edit, as it was then.
  struct TTaskChoice {
    std::size_t index = 0;
    TTaskTexts texts;
    std::uint64_t generation = 0;
  };
  TTaskChoice ChoiceOf(const TCronTask& task) const;
  // The choice's index in the task list now: the list is the one it was made
  // in, or a reading gave the same task at the same place; raises otherwise.
  std::size_t CurrentIndex(const TTaskChoice& choice) const;
  void OpenTaskDialog(TaskEditKind kind, const TTaskChoice& choice);
  void SaveTaskEdit(TaskEditKind kind, const TTaskChoice& choice, const TTaskTexts& texts);
  // Every save from the window: the running scheduler's caption stays.
  std::optional<std::size_t> SaveEdit(const TTaskEdit& edit);
  // Add is there for a loaded schedule, edit and delete for a selected task.
  void UpdateTaskActions(int row);

  // The current time as the default date-time text.
  std::string NowText();
  // The status bar's last panel: what the file's reading guessed or that
  // the file went, then the row's note.
  std::string FileNote();
  std::string StatusNote(int row);
  void ShowWhetherTasks();
  // The failure balloon for failures (not empty): their first task is the
  // one a click selects.
  void ShowFailureBalloon(const std::vector<TCheckFailure>& failures);
  // The start/stop action's caption, the window's caption and the icon's tip
  // for a scheduler that runs or is stopped.
  void ShowSchedulerState(bool running);
  // Stops the scheduler after a failure and shows it stopped; the failure
  // being reported is the one the user sees, so nothing here raises.
  void ShowStoppedAfterFailure() noexcept;
  // Claims the schedule file for this window's scheduler; when another Zarn
  // runs it, brings that one forward and raises an error that names the file.
  void ClaimScheduleFile();
  // Shows this window in front, also when hidden or minimised: for a second
  // Zarn on the same file, and for a click on a balloon.
  void BringForward();

  std::vector<std::string> FParameters;
  bool FCommandLineHandled = false;
  bool FSessionEnding = false;
  TWindowSystem FSystem;
  // A refill after run ends waits in the queue behind the ends still there.
  static constexpr UINT kRefreshTasksMessage = WM_APP + 36;
  bool FRefreshPending = false;

  // Freed when idle: a launch's message loop may close the window.
  IdlePtr<TZarnManage> FManager;
  std::unique_ptr<TIniFile> FIniFile;
  std::string FScheduleFileName;
  bool FScheduleLoaded = false;
  // Held while the scheduler runs: one Zarn runs a schedule file at a time.
  std::unique_ptr<TScheduleClaim> FScheduleClaim;
  // The first failed task of the latest balloon, while the list it is in lasts.
  const TCronTask* FBalloonTask = nullptr;
  std::uint64_t FBalloonGeneration = 0;
};

// The settings file of the running executable: its path with ".ini".
std::string SettingsFileName();

// A path as one parameter for a launched program: in double quotes when it
// holds a space, so that programs which split their parameters at spaces
// still see one file.
std::string PathParameter(const std::string& path);

}  // namespace zarn
