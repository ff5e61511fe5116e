#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/free_when_idle.h"
#include "engine/calendar/local_zone.h"
#include "engine/fields/field_rewrite.h"
#include "engine/saving/task_edit.h"
#include "engine/scheduler/cron_task.h"
#include "engine/system.h"
#include "engine/task_values.h"
#include "ui/framework/check_box.h"
#include "ui/framework/combo_box.h"
#include "ui/framework/edit_box.h"
#include "ui/framework/folder_dialog.h"
#include "ui/framework/label.h"
#include "ui/framework/modal_form.h"
#include "ui/framework/open_dialog.h"
#include "ui/framework/push_button.h"

namespace zarn {

// The dialog that adds a task or changes one: a row for each of the task's
// values that kTaskValueInfo gives a control (a text box, a drop-down of
// its choices or a check box), in the table's order, the five schedule fields side by side
// under them, and below them, while the user types the five fields, the
// schedule in words, its next runs on the local clock (or why it never
// runs) and every field that reads as something else.
// OK refuses an empty command and, unless the file holds any character, a
// character the ANSI code page cannot hold, naming the box and focusing it; then, when a field is
// cron's shorthand with a rewrite, asks whether to save the rewrite (the default), the texts as
// typed, or nothing yet; then OnSave gets the texts, and the dialog closes unless it raised.
// Cancel, Esc and the close box change nothing.
//
// Freed when idle: an error box runs a message loop in which the owner may
// close and let the dialog go.
class TTaskDialog : public TModalForm, public IdleFreeable {
 public:
  // Sizes are laid out for dpi (the screen's when 0).
  explicit TTaskDialog(ISystem& system, int dpi = 0);

  // Creates the window over owner with the texts (ANSI) in its boxes, for
  // an add or a change, and shows it, the name box focused.
  void Show(HWND owner, TaskEditKind kind, const TTaskTexts& texts);

  // Whether the schedule file's encoding holds any character (UTF-8): then
  // OK takes every character as typed. Off until set.
  void SetAnyCharacter(bool value) { FAnyCharacter = value; }

  // The texts as typed, as task texts. Raising refuses them:
  // the message is shown in the error box and the dialog stays open.
  std::function<void(const TTaskTexts& texts)> OnSave;

  // Each value's controls, by value, as kTaskValueInfo says: a label, and a
  // text box (with a browse button) or a drop-down of its choices in the
  // order of kTaskValueInfo's choices; or a check box with the label as its
  // caption. A value without a control has none.
  TLabel Labels[kTaskValueCount];
  TEditBox Fields[kTaskValueCount];
  TPushButton BrowseButtons[kTaskValueCount];
  TComboBox Choices[kTaskValueCount];
  TCheckBox CheckBoxes[kTaskValueCount];
  TLabel WordsLabel;
  TLabel NextRunsLabel;
  TLabel WarningsLabel;
  // The preview, read-only: the schedule in words, one run per line or why
  // none, one warning per line.
  TEditBox WordsText;
  TEditBox NextRunsText;
  TEditBox WarningsText;
  // "書き換える(&F)": writes what cron means by each shorthand field into
  // its box; enabled while some field has a rewrite.
  TPushButton RewriteButton;
  TPushButton OkButton;
  TPushButton CancelButton;
  TOpenDialog CommandDialog;
  TFolderDialog DirectoryDialog;

  // What the buttons run.
  void OkClick();
  void CancelClick();
  void BrowseClick(TTaskValue value);
  void RewriteClick();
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
    TTaskValue value = tvName;
  };
  TRefusal CheckTexts() const;
  TTaskTexts TypedTexts() const;
  // Writes the rewrites into the boxes.
  void WriteRewrites(const std::vector<FieldRewrite>& rewrites);

  ISystem& FSystem;
  const int FDpi;
  bool FAnyCharacter = false;
  TaskEditKind FKind = TaskEditKind::ekAdd;
  TTaskTexts FInitialTexts;
  bool FNeverRuns = false;
  // The shorthand fields of the texts the preview last showed.
  std::vector<FieldRewrite> FRewrites;
  // The local clock's changes, kept across keystrokes.
  std::unique_ptr<LocalZone> FZone;
};

// A value's label as the user reads it: its caption without the mnemonic.
std::wstring TaskValueLabel(TTaskValue value);

}  // namespace zarn
