/*
 * Runs the modal dialog in which a task's texts are typed, previewed, checked and handed on. Show
 * keeps the given texts and creates the window; FormCreate fills the controls from them by
 * kTaskValueInfo, and TypedTexts reads them back by the same table. A change in a schedule field
 * runs UpdatePreview, which also leaves FRewrites and FNeverRuns for the rewrite button and the
 * colouring. OK passes CheckTexts, the rewrite question and the test for unchanged texts before
 * OnSave gets anything. After a box or a browse dialog, the handlers look at FreePending before
 * they touch the controls again.
 */
#include "ui/task_dialog.h"

#include <algorithm>
#include <cstdio>

#include "engine/calendar/next_run.h"
#include "engine/fields/field_reading.h"
#include "engine/task_values.h"
#include "engine/words/schedule_preview.h"
#include "engine/words/shorthand_words.h"
#include "platform/ansi_text.h"
#include "platform/error_box.h"
#include "ui/framework/question_box.h"

namespace zarn {

namespace {

constexpr std::size_t kPreviewRuns = 5;
constexpr COLORREF kWarningColor = RGB(192, 0, 0);

// Copies unit by unit: wchar_t is a UTF-16 unit on Windows, so surrogate pairs come through whole.
std::wstring Wide(const std::u16string& text) { return {text.begin(), text.end()}; }

// Joined with CR LF, which a multi-line edit box needs to break a line; the last line gets no
// break after it.
std::wstring Lines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) {
    if (!text.empty()) text += L"\r\n";
    text += line;
  }
  return text;
}

// "U+00E9", or the code point of a surrogate pair.
std::wstring CodePointText(std::wstring_view text, std::size_t at) {
  unsigned long point = text[at];
  if (IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1])) {
    // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner is
    // shown as its own value.
    point = 0x10000 + ((point - 0xD800) << 10) + (text[at + 1] - 0xDC00);
  }
  wchar_t buffer[16];
  std::swprintf(buffer, std::size(buffer), L"U+%04lX", point);
  return buffer;
}

// The position of text[at] counted in characters from 1: a surrogate pair is one.
std::size_t CharacterNumber(std::wstring_view text, std::size_t at) {
  std::size_t number = 1;
  for (std::size_t i = 0; i < at; ++i) {
    // A low surrogate right after a high one adds nothing. In "a", a pair, "b", the "b" is at
    // index 3: indexes 0 and 1 count, 2 does not, so its number is 3.
    if (!IS_LOW_SURROGATE(text[i]) || i == 0 || !IS_HIGH_SURROGATE(text[i - 1])) ++number;
  }
  return number;
}

}  // namespace

std::wstring TaskValueLabel(TTaskValue value) { return Wide(InfoOf(value).label); }

TTaskDialog::TTaskDialog(ISystem& system, int dpi)
    : FSystem(system), FDpi(dpi > 0 ? dpi : TForm::ScreenDpi()), FZone(std::make_unique<LocalZone>(system)) {}

TTaskDialog::~TTaskDialog() {
  // The form's clean-up needs the whole object: the window goes while it is.
  if (Handle()) EndModal();
}

void TTaskDialog::Show(HWND owner, TaskEditKind kind, const TTaskTexts& texts) {
  // Kept before CreateForm: FormCreate fills the controls from FInitialTexts, and OkClick later
  // compares the typed texts with it.
  FKind = kind;
  FInitialTexts = texts;
  TCreateArgs args;
  args.parent = owner;
  args.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  args.exStyle = WS_EX_DLGMODALFRAME;
  args.text = kind == TaskEditKind::ekAdd ? L"ﾀｽｸの追加" : L"ﾀｽｸの編集";
  RECT frame{0, 0, Scaled(kDesignClientWidth), Scaled(kDesignClientHeight)};
  // The design size is that of the client area. This grows the rectangle by caption and borders,
  // so its left and top may turn negative and only the differences serve as the window's size.
  AdjustWindowRectEx(&frame, args.style, FALSE, args.exStyle);
  args.width = frame.right - frame.left;
  args.height = frame.bottom - frame.top;
  // Centred over the owner, inside its monitor's work area.
  RECT over{};
  if (!owner || !GetWindowRect(owner, &over)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&over, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  // The inner min keeps the right edge inside, the outer max the left, which wins when the dialog
  // is wider than the work area. With a work area of 0 to 1920, an owner from 1700 to 2100 and a
  // width of 560, the centre gives 1620 and the limit 1360, so x is 1360.
  args.x = std::max(work.left, std::min<LONG>((over.left + over.right - args.width) / 2, work.right - args.width));
  args.y = std::max(work.top, std::min<LONG>((over.top + over.bottom - args.height) / 2, work.bottom - args.height));
  CreateForm(args, false);
  ShowModal(owner);
  SetFocus(Fields[tvName].Handle());
  SendMessageW(Fields[tvName].Handle(), EM_SETSEL, 0, -1);
}

void TTaskDialog::FormCreate() {
  SetFont(L"ＭＳ Ｐゴシック", 12, SHIFTJIS_CHARSET, FDpi);
  CreateControls();
  for (const TaskValueInfo& info : kTaskValueInfo) {
    const std::string& text = FInitialTexts.*info.member;
    switch (info.control) {
      case TValueControl::vcTextBox:
        Fields[info.value].SetText(WideOfTaskText(text));
        break;
      case TValueControl::vcChoice:
        Choices[info.value].SetItemIndex(static_cast<int>(ChoiceOf(info, text)));
        break;
      case TValueControl::vcCheckBox:
        CheckBoxes[info.value].SetChecked(SwitchedOn(info, text));
        break;
      case TValueControl::vcNone:
        break;
    }
    // Set after the box has its text, so that filling it does not run the preview through this
    // handler; one UpdatePreview at the end covers all the fields.
    if (info.field) Fields[info.value].OnChange = [this](TEditBox&) { UpdatePreview(); };
    if (info.browse != TValueBrowse::vbNone) {
      BrowseButtons[info.value].OnClick = [this, value = info.value](TPushButton&) { BrowseClick(value); };
    }
  }
  OkButton.OnClick = [this](TPushButton&) { OkClick(); };
  CancelButton.OnClick = [this](TPushButton&) { CancelClick(); };
  RewriteButton.OnClick = [this](TPushButton&) { RewriteClick(); };
  CommandDialog.Filter = L"ﾌﾟﾛｸﾞﾗﾑ(*.exe;*.com;*.bat;*.cmd)|*.exe;*.com;*.bat;*.cmd|全てのﾌｧｲﾙ(*.*)|*.*";
  CommandDialog.Options = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  UpdatePreview();
}

LRESULT TTaskDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC) {
    const auto control = reinterpret_cast<HWND>(lParam);
    // A read-only edit box asks its parent for colours with WM_CTLCOLORSTATIC, as a label does.
    // The brush returned belongs to the system and must not be deleted.
    if (control == WarningsText.Handle() || (control == NextRunsText.Handle() && FNeverRuns)) {
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kWarningColor);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
  }
  return TModalForm::WndProc(message, wParam, lParam);
}

void TTaskDialog::FreeRequested() noexcept {
  // Its error box goes with it; the click that opened the box then ends.
  if (Handle()) EndModal();
}

TTaskTexts TTaskDialog::TypedTexts() const {
  // What has no control here stays as the task has it.
  TTaskTexts texts = FInitialTexts;
  for (const TaskValueInfo& info : kTaskValueInfo) {
    std::string& text = texts.*info.member;
    if (info.control == TValueControl::vcTextBox) text = TaskTextOfWide(Fields[info.value].Text());
    // As with a choice, the file's spelling stays while the box says the same.
    if (info.control == TValueControl::vcCheckBox && CheckBoxes[info.value].Checked() != SwitchedOn(info, text)) {
      // Assigned as a string: GCC 12 takes a literal's assignment here for an overlap.
      text = std::string(CheckBoxes[info.value].Checked() ? "1" : "0");
    }
    if (info.control != TValueControl::vcChoice) continue;
    // The file's own spelling stays unless another choice was made.
    const int chosen = Choices[info.value].ItemIndex();
    // An index of -1, nothing chosen, keeps the text too.
    if (chosen >= 0 && static_cast<std::size_t>(chosen) != ChoiceOf(info, text)) text = info.choices[chosen].word;
  }
  return texts;
}

void TTaskDialog::UpdatePreview() {
  // Until the last of the three preview boxes exists, there is nothing to write into.
  if (!WarningsText.Handle()) return;
  const TSchedulePreview preview = PreviewSchedule(TypedTexts(), MinuteAtOrAfter(FSystem.Now()), *FZone, kPreviewRuns);
  WordsText.SetText(Wide(preview.words));
  std::vector<std::wstring> runs;
  for (const CalendarMinute& minute : preview.nextRuns) {
    runs.push_back(AnsiToWide(FSystem.DateTimeText(DateTimeOf(minute))));
  }
  // Set before the box gets its text, because WndProc reads it to pick the colour when the box is
  // painted.
  FNeverRuns = runs.empty();
  if (FNeverRuns) runs = {L"実行されません", Wide(preview.neverReason)};
  NextRunsText.SetText(Lines(runs));
  std::vector<std::wstring> warnings;
  for (std::size_t i = 0; i < preview.warnings.size(); ++i) {
    // Notes are taken by the warning's index, so the preview must hold one for each warning, if
    // only an empty one.
    warnings.push_back(L"※ " + Wide(preview.warnings[i]) + Wide(preview.rewriteNotes[i]));
  }
  WarningsText.SetText(Lines(warnings));
  FRewrites = preview.rewrites;
  EnableWindow(RewriteButton.Handle(), AnyRewrite(FRewrites));
}

TTaskDialog::TRefusal TTaskDialog::CheckTexts() const {
  // Only spaces and tabs count as blank; a full-width space passes as text.
  if (Fields[tvCommand].Text().find_first_not_of(L" \t") == std::wstring::npos) {
    return {L"コマンドを入力してください。", tvCommand};
  }
  if (FAnyCharacter) return {};
  for (const TaskValueInfo& info : kTaskValueInfo) {
    if (info.control != TValueControl::vcTextBox) continue;
    const std::wstring text = Fields[info.value].Text();
    // The index counts UTF-16 units; CharacterNumber turns it into the count the user sees. The
    // first such box in the table's order is the one named.
    const std::optional<std::size_t> at = FirstCharNotInAnsi(text);
    if (!at) continue;
    return {TaskValueLabel(info.value) + L"の" + std::to_wstring(CharacterNumber(text, *at)) + L"文字目（" +
                CodePointText(text, *at) +
                L"）は、このシステムの文字コードにない文字です。このままでは保存も実行もできません。",
            info.value};
  }
  return {};
}

void TTaskDialog::OkClick() {
  // Covers the whole click, as the boxes opened below run message loops in which the owner may let
  // the dialog go.
  const BusyScope busy(*this);
  if (const TRefusal refusal = CheckTexts(); !refusal.message.empty()) {
    ShowErrorBox(WideToAnsi(refusal.message));
    if (FreePending() || !Handle()) return;
    const HWND box = Fields[refusal.value].Handle();
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    return;
  }
  TTaskTexts texts = TypedTexts();
  const ScheduleFields reading = ReadScheduleFields(texts);
  const std::vector<FieldRewrite> rewrites = ShorthandFields(reading.texts, reading.slots);
  if (AnyRewrite(rewrites)) {
    const TQuestionAnswer answer =
        AskYesNoCancel(Handle(), FSystem.WideToAnsi(RewriteQuestion(reading.texts, reading.slots, rewrites)));
    // Cancel goes back to the open dialog with nothing written or saved.
    if (FreePending() || !Handle() || answer == TQuestionAnswer::qaCancel) return;
    if (answer == TQuestionAnswer::qaYes) {
      WriteRewrites(rewrites);
      // Read again from the boxes, so that what is saved is what they now show. After a "no" the
      // texts stay as typed.
      texts = TypedTexts();
    }
  }
  // An edit that changed nothing writes nothing: a reading would start the
  // task's counts afresh.
  if (FKind == TaskEditKind::ekChange && texts == FInitialTexts) {
    // Only a change ends here: an add goes on to OnSave even with its first texts untouched.
    EndModal();
    return;
  }
  try {
    // Calls a copy, so the function stays alive should the handler replace or clear OnSave while
    // it runs. Without a handler the dialog just closes.
    if (auto save = OnSave) save(texts);
  } catch (...) {
    ShowCurrentException();
    return;
  }
  if (!FreePending()) EndModal();
}

void TTaskDialog::CancelClick() { EndModal(); }

void TTaskDialog::WriteRewrites(const std::vector<FieldRewrite>& rewrites) {
  for (const FieldRewrite& rewrite : rewrites) {
    for (const FieldText& write : rewrite.writes) {
      // Relies on the five schedule values following tvMinute in the order of the field numbers:
      // field 2 is written to Fields[tvMinute + 2].
      Fields[tvMinute + static_cast<std::size_t>(write.field)].SetText(AnsiToWide(write.text));
    }
  }
}

void TTaskDialog::RewriteClick() {
  if (!AnyRewrite(FRewrites)) return;
  // A copy, because writing a box can run UpdatePreview through OnChange, and that replaces
  // FRewrites in the middle of the loop.
  const std::vector<FieldRewrite> rewrites = FRewrites;
  WriteRewrites(rewrites);
  for (const FieldRewrite& rewrite : rewrites) {
    // An entry without writes has no rewrite. The focus goes to the first shorthand field that has
    // one, even if its writes went to other boxes.
    if (rewrite.writes.empty()) continue;
    SetFocus(Fields[tvMinute + static_cast<std::size_t>(rewrite.field)].Handle());
    break;
  }
}

void TTaskDialog::BrowseClick(TTaskValue value) {
  const BusyScope busy(*this);
  TEditBox& box = Fields[value];
  if (InfoOf(value).browse == TValueBrowse::vbFile) {
    // A cancelled dialog leaves the box as it was; after a pending free the box is not touched
    // either.
    if (!CommandDialog.Execute(Handle()) || FreePending()) return;
    box.SetText(CommandDialog.WideFileName());
  } else {
    DirectoryDialog.Title = TaskValueLabel(value) + L"を選んでください。";
    DirectoryDialog.Folder = box.Text();
    if (!DirectoryDialog.Execute(Handle()) || FreePending()) return;
    box.SetText(DirectoryDialog.Folder);
  }
  SetFocus(box.Handle());
}

}  // namespace zarn
