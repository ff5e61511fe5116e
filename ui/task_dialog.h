#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/free_when_idle.h"
#include "engine/calendar/local_zone.h"
#include "engine/scheduler/cron_task.h"
#include "engine/system.h"
#include "ui/framework/combo_box.h"
#include "ui/framework/edit_box.h"
#include "ui/framework/folder_dialog.h"
#include "ui/framework/label.h"
#include "ui/framework/modal_form.h"
#include "ui/framework/open_dialog.h"
#include "ui/framework/push_button.h"

namespace zarn {

enum TTaskDialogMode : std::uint8_t { tdAdd, tdEdit };

// The dialog that adds a task or changes one: a box for each of the task's
// nine texts in the file's order, a choice of how its launch shows the
// program, and below them, while the user types the
// five schedule fields, the schedule in words, its next runs on the local
// clock (or why it never runs) and every field that reads as something else.
// OK refuses an empty command and a character the ANSI code page cannot
// hold, naming the box and focusing it; then OnSave gets the texts, and the
// dialog closes unless it raised. Cancel, Esc and the close box change
// nothing.
//
// Freed when idle: an error box runs a message loop in which the owner may
// close and let the dialog go.
class TTaskDialog : public TModalForm, public IdleFreeable {
 public:
  // Sizes are laid out for dpi (the screen's when 0).
  explicit TTaskDialog(ISystem& system, int dpi = 0);

  // Creates the window over owner with the texts (ANSI) in its boxes and
  // shows it, the name box focused.
  void Show(HWND owner, TTaskDialogMode mode, const TTaskTexts& texts);

  // The texts as typed, in the ANSI code page. Raising refuses them:
  // the message is shown in the error box and the dialog stays open.
  std::function<void(const TTaskTexts& texts)> OnSave;

  // The boxes, in the file's order.
  enum TField : std::uint8_t {
    tfName,
    tfCommand,
    tfParameter,
    tfDefaultDir,
    tfMinute,
    tfHour,
    tfDayOfMonth,
    tfMonth,
    tfDayOfWeek,
    tfFieldCount
  };

  TLabel Labels[tfFieldCount];
  TEditBox Fields[tfFieldCount];
  TPushButton CommandBrowseButton;
  TPushButton DirectoryBrowseButton;
  // How the launch shows the program: normal, minimised or hidden, in the
  // order of TLaunchShow.
  TLabel ShowLabel;
  TComboBox ShowChoice;
  TLabel WordsLabel;
  TLabel NextRunsLabel;
  TLabel WarningsLabel;
  // The preview, read-only: the schedule in words, one run per line or why
  // none, one warning per line.
  TEditBox WordsText;
  TEditBox NextRunsText;
  TEditBox WarningsText;
  TPushButton OkButton;
  TPushButton CancelButton;
  TOpenDialog CommandDialog;
  TFolderDialog DirectoryDialog;

  // What the buttons run.
  void OkClick();
  void CancelClick();
  void CommandBrowseClick();
  void DirectoryBrowseClick();
  // Shows the preview of the five schedule fields as typed.
  void UpdatePreview();

  int Dpi() const { return FDpi; }
  // The client area's size at 96 DPI.
  static const int kDesignClientWidth;
  static const int kDesignClientHeight;

 protected:
  void FormCreate() override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void FreeRequested() noexcept override;

 private:
  // Freed only through an IdlePtr.
  ~TTaskDialog() override;

  // task_dialog_layout.cpp
  void CreateControls();
  int Scaled(int designPixels) const;

  // The first refusal of the typed texts, with the box it is about; an empty
  // message when OK may save them.
  struct TRefusal {
    std::wstring message;
    TField field = tfName;
  };
  TRefusal CheckTexts() const;
  TTaskTexts TypedTexts() const;

  ISystem& FSystem;
  const int FDpi;
  TTaskDialogMode FMode = tdAdd;
  TTaskTexts FInitialTexts;
  bool FNeverRuns = false;
  // The local clock's changes, kept across keystrokes.
  std::unique_ptr<LocalZone> FZone;
};

// A field's label as the user reads it: its caption without the mnemonic.
std::wstring TaskFieldName(TTaskDialog::TField field);

// Whether all nine texts are the same.
bool SameTaskTexts(const TTaskTexts& a, const TTaskTexts& b);

}  // namespace zarn
