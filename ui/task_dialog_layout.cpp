#include "ui/task_dialog.h"

#include <algorithm>

namespace zarn {

namespace {

// Design pixels at 96 DPI.
constexpr int kMargin = 8;
// Room for the longest caption, "実行中に次の時刻が来たら(&R)".
constexpr int kLabelWidth = 180;
constexpr int kBoxLeft = 192;
constexpr int kClientWidth = 540;
constexpr int kBoxWidth = kClientWidth - kMargin - kBoxLeft;
constexpr int kRowStep = 28;
constexpr int kBoxHeight = 21;
constexpr int kLabelHeight = 15;
constexpr int kBrowseWidth = 64;
// Room for the longest choice, "実行中のものを終了して実行".
constexpr int kChoiceWidth = 200;
constexpr int kChoiceListHeight = 100;
// A row for each value with a control that is not a schedule field.
constexpr bool HasRow(const TaskValueInfo& info) { return info.control != TValueControl::vcNone && !info.field; }
constexpr int kRowCount = static_cast<int>(std::ranges::count_if(kTaskValueInfo, HasRow));
constexpr int kScheduleTop = 10 + kRowCount * kRowStep + 6;
constexpr int kScheduleBoxWidth = 88;
constexpr int kScheduleStep = 94;
constexpr int kPreviewTop = kScheduleTop + kLabelHeight + 2 + kBoxHeight + 12;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;

// "名前(&N)": the label with its mnemonic.
std::wstring CaptionOf(const TaskValueInfo& info) {
  return TaskValueLabel(info.value) + L"(&" + static_cast<wchar_t>(info.mnemonic) + L")";
}

// The preview's rows: its caption and its height in lines of text.
struct TPreviewRow {
  const wchar_t* caption;
  int lines;
};
constexpr TPreviewRow kPreviewRows[] = {{L"ｽｹｼﾞｭｰﾙ", 2}, {L"次回実行", 5}, {L"注意", 4}};
// The warnings' row holds the rewrite button under its caption.
constexpr std::size_t kWarningsRow = 2;
constexpr int kRewriteButtonWidth = kLabelWidth - 8;
constexpr int kPreviewGap = 6;

constexpr int PreviewHeight(int lines) { return lines * kLabelHeight + 4; }
constexpr int kButtonTop = kPreviewTop + PreviewHeight(2) + PreviewHeight(5) + PreviewHeight(4) + 3 * kPreviewGap + 6;

}  // namespace

const int TTaskDialog::kDesignClientWidth = kClientWidth;
const int TTaskDialog::kDesignClientHeight = kButtonTop + kButtonHeight + 10;

int TTaskDialog::Scaled(int designPixels) const { return TForm::ScaleTo(designPixels, FDpi); }

void TTaskDialog::CreateControls() {
  const auto at = [this](int x, int y, int width, int height, DWORD style = 0) {
    TCreateArgs args;
    args.parent = Handle();
    args.x = Scaled(x);
    args.y = Scaled(y);
    args.width = Scaled(width);
    args.height = Scaled(height);
    args.style = style;
    return args;
  };
  const auto label = [&](TLabel& control, const wchar_t* caption, int x, int y, int width) {
    TCreateArgs args = at(x, y, width, kLabelHeight);
    args.text = caption;
    control.Create(args);
  };
  // Creation order is the Tab order, and a label's mnemonic focuses the
  // box created after it.
  int row = 0;
  for (const TaskValueInfo& info : kTaskValueInfo) {
    if (!HasRow(info)) continue;
    const int top = 10 + row++ * kRowStep;
    const std::wstring caption = CaptionOf(info);
    if (info.control == TValueControl::vcCheckBox) {
      // Its caption says what it does: the whole row is the box's.
      TCreateArgs args = at(kMargin, top, kClientWidth - 2 * kMargin, kBoxHeight);
      args.text = caption.c_str();
      CheckBoxes[info.value].Create(args);
      continue;
    }
    label(Labels[info.value], caption.c_str(), kMargin, top + 3, kLabelWidth);
    if (info.control == TValueControl::vcChoice) {
      TComboBox& choice = Choices[info.value];
      choice.Create(at(kBoxLeft, top, kChoiceWidth, kChoiceListHeight));
      for (const TValueChoice& item : info.choices) {
        const std::u16string_view text = item.label;
        choice.AddItem(std::wstring(text.begin(), text.end()));
      }
      continue;
    }
    const bool browse = info.browse != TValueBrowse::vbNone;
    Fields[info.value].Create(at(kBoxLeft, top, browse ? kBoxWidth - kBrowseWidth - 4 : kBoxWidth, kBoxHeight));
    if (!browse) continue;
    TCreateArgs args = at(kClientWidth - kMargin - kBrowseWidth, top - 1, kBrowseWidth, kBoxHeight + 2);
    args.text = L"参照...";
    BrowseButtons[info.value].Create(args);
  }
  for (const TaskValueInfo& info : kTaskValueInfo) {
    if (!info.field) continue;
    const int left = kMargin + static_cast<int>(*info.field) * kScheduleStep;
    const std::wstring caption = CaptionOf(info);
    label(Labels[info.value], caption.c_str(), left, kScheduleTop, kScheduleBoxWidth);
    Fields[info.value].Create(at(left, kScheduleTop + kLabelHeight + 2, kScheduleBoxWidth, kBoxHeight));
  }
  TLabel* const previewLabels[] = {&WordsLabel, &NextRunsLabel, &WarningsLabel};
  TEditBox* const previewTexts[] = {&WordsText, &NextRunsText, &WarningsText};
  int top = kPreviewTop;
  for (size_t row = 0; row < std::size(kPreviewRows); ++row) {
    label(*previewLabels[row], kPreviewRows[row].caption, kMargin, top + 2, kLabelWidth);
    const int height = PreviewHeight(kPreviewRows[row].lines);
    // Read-only and no Tab stop: Tab goes from the fields to OK.
    // The warnings may run longer than their box: they scroll.
    const DWORD scroll = row == kWarningsRow ? WS_VSCROLL : 0;
    previewTexts[row]->Create(
        at(kBoxLeft, top, kBoxWidth, height, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | scroll));
    if (row == kWarningsRow) {
      TCreateArgs rewrite = at(kMargin, top + kLabelHeight + 6, kRewriteButtonWidth, kButtonHeight,
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED);
      rewrite.text = L"書き換える(&F)";
      RewriteButton.Create(rewrite);
    }
    top += height + kPreviewGap;
  }
  TCreateArgs ok = at(kClientWidth - kMargin - 2 * kButtonWidth - 6, kButtonTop, kButtonWidth, kButtonHeight,
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
  ok.text = L"OK";
  ok.id = IDOK;
  OkButton.Create(ok);
  TCreateArgs cancel = at(kClientWidth - kMargin - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
  cancel.text = L"ｷｬﾝｾﾙ";
  cancel.id = IDCANCEL;
  CancelButton.Create(cancel);

  for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // A label takes the size of its text in the font it is given.
    if (auto* text = dynamic_cast<TLabel*>(FromHandle(child))) {
      text->SetFont(Font());
    } else {
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    }
  }
}

}  // namespace zarn
