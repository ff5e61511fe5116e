#include "ui/task_dialog.h"

namespace zarn {

namespace {

// Design pixels at 96 DPI.
constexpr int kMargin = 8;
constexpr int kLabelWidth = 120;
constexpr int kBoxLeft = 132;
constexpr int kClientWidth = 480;
constexpr int kBoxWidth = kClientWidth - kMargin - kBoxLeft;
constexpr int kRowStep = 28;
constexpr int kBoxHeight = 21;
constexpr int kLabelHeight = 15;
constexpr int kBrowseWidth = 64;
constexpr int kShowTop = 10 + 4 * kRowStep;
constexpr int kShowWidth = 160;
constexpr int kShowListHeight = 100;
constexpr int kScheduleTop = 10 + 5 * kRowStep + 6;
constexpr int kScheduleBoxWidth = 88;
constexpr int kScheduleStep = 94;
constexpr int kPreviewTop = kScheduleTop + kLabelHeight + 2 + kBoxHeight + 12;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;

constexpr const wchar_t* kCaptions[TTaskDialog::tfFieldCount] = {
    L"名前(&N)", L"コマンド(&C)", L"パラメータ(&P)", L"実行ディレクトリ(&D)", L"分(&M)",
    L"時(&H)",   L"日(&Y)",       L"月(&O)",         L"曜日(&W)",
};

// The preview's rows: its caption and its height in lines of text.
struct TPreviewRow {
  const wchar_t* caption;
  int lines;
};
constexpr TPreviewRow kPreviewRows[] = {{L"ｽｹｼﾞｭｰﾙ", 2}, {L"次回実行", 5}, {L"注意", 3}};
constexpr int kPreviewGap = 6;

constexpr int PreviewHeight(int lines) { return lines * kLabelHeight + 4; }
constexpr int kButtonTop = kPreviewTop + PreviewHeight(2) + PreviewHeight(5) + PreviewHeight(3) + 3 * kPreviewGap + 6;

}  // namespace

const int TTaskDialog::kDesignClientWidth = kClientWidth;
const int TTaskDialog::kDesignClientHeight = kButtonTop + kButtonHeight + 10;

std::wstring TaskFieldName(TTaskDialog::TField field) {
  std::wstring name = kCaptions[field];
  return name.substr(0, name.find(L'('));
}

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
  for (int field = tfName; field <= tfDefaultDir; ++field) {
    const int top = 10 + field * kRowStep;
    const bool browse = field == tfCommand || field == tfDefaultDir;
    label(Labels[field], kCaptions[field], kMargin, top + 3, kLabelWidth);
    Fields[field].Create(at(kBoxLeft, top, browse ? kBoxWidth - kBrowseWidth - 4 : kBoxWidth, kBoxHeight));
    if (!browse) continue;
    TPushButton& button = field == tfCommand ? CommandBrowseButton : DirectoryBrowseButton;
    TCreateArgs args = at(kClientWidth - kMargin - kBrowseWidth, top - 1, kBrowseWidth, kBoxHeight + 2);
    args.text = L"参照...";
    button.Create(args);
  }
  label(ShowLabel, L"起動時の表示(&S)", kMargin, kShowTop + 3, kLabelWidth);
  ShowChoice.Create(at(kBoxLeft, kShowTop, kShowWidth, kShowListHeight));
  for (const wchar_t* choice : {L"通常", L"最小化", L"非表示"}) ShowChoice.AddItem(choice);
  for (int field = tfMinute; field <= tfDayOfWeek; ++field) {
    const int left = kMargin + (field - tfMinute) * kScheduleStep;
    label(Labels[field], kCaptions[field], left, kScheduleTop, kScheduleBoxWidth);
    Fields[field].Create(at(left, kScheduleTop + kLabelHeight + 2, kScheduleBoxWidth, kBoxHeight));
  }
  TLabel* const previewLabels[] = {&WordsLabel, &NextRunsLabel, &WarningsLabel};
  TEditBox* const previewTexts[] = {&WordsText, &NextRunsText, &WarningsText};
  int top = kPreviewTop;
  for (size_t row = 0; row < std::size(kPreviewRows); ++row) {
    label(*previewLabels[row], kPreviewRows[row].caption, kMargin, top + 2, kLabelWidth);
    const int height = PreviewHeight(kPreviewRows[row].lines);
    // Read-only and no Tab stop: Tab goes from the fields to OK.
    previewTexts[row]->Create(at(kBoxLeft, top, kBoxWidth, height, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY));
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
