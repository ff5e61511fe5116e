#include "ui/main.h"

#include <commdlg.h>

namespace zarn {

namespace {

TCreateArgs Child(HWND parent, int x, int y, int width, int height) {
  TCreateArgs args;
  args.parent = parent;
  args.x = TForm::Scale(x);
  args.y = TForm::Scale(y);
  args.width = TForm::Scale(width);
  args.height = TForm::Scale(height);
  return args;
}

}  // namespace

void TMainForm::CreateControls() {
  TopPanel.Create(Child(Handle(), 0, 0, 386, 36));
  ZarnStartBtn.Create(Child(TopPanel.Handle(), 5, 4, 76, 28));
  TCreateArgs label = Child(TopPanel.Handle(), 95, 10, 271, 15);
  label.text = L"実行回数 ｴﾗｰ：正常/ﾄｰﾀﾙ  ※実行ｴﾗｰ時は赤文字";
  // It takes the size of its text once it has the window's font.
  Label1.Create(label);

  // The last panel tells what the schedule file's reading had to guess or
  // that the file went, and why the selected task never runs or how its
  // fields are read: it takes the rest of the bar.
  StatusBar.SetPanelWidths({Scale(250), Scale(300), -1});
  StatusBar.Create(Child(Handle(), 0, 0, 0, 19));

  TCreateArgs noTasks = Child(Handle(), 8, 44, 200, 15);
  noTasks.text = L"ﾀｽｸがありません";
  NoTasksLabel.Create(noTasks);
  NoTasksLabel.SetVisible(false);

  // The view sets up everything else of the grid.
  Grid.SetFont(LogFont());
  TCreateArgs grid = Child(Handle(), 0, 36, 386, 150);
  grid.style = WS_CHILD | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL;
  Grid.Create(grid);
  Grid.SetPopupMenu(&ppm);
  Grid.OnDblClick = [this](TStringGrid&) { ActionExecuteCurrentTaskExecute(); };
  Grid.OnSelectCell = [this](TStringGrid& sender, TSelectCellEvent& event) {
    GridSelectCell(sender, event);
    UpdateTaskActions(event.row);
    StatusBar.SetPanelText(2, StatusNote(event.row));
  };

  OpenDialog.DefaultExt = L"xml";
  OpenDialog.Filter = L"設定ﾌｧｲﾙ(*.xml)|*.xml|全てのﾌｧｲﾙ|*.*";
  OpenDialog.FilterIndex = 1;
  // The chosen file need not exist: OpenScheduleFile names a missing one.
  OpenDialog.Options = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  NewFileDialog.DefaultExt = OpenDialog.DefaultExt;
  NewFileDialog.Filter = OpenDialog.Filter;
  // An existing file is replaced only after the user said yes.
  NewFileDialog.Options = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_PATHMUSTEXIST;

  for (const HWND control : {ZarnStartBtn.Handle(), StatusBar.Handle()}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  }
  Label1.SetFont(Font());
  NoTasksLabel.SetFont(Font());
  RECT client{};
  GetClientRect(Handle(), &client);
  OnSize(client.right, client.bottom);
}

void TMainForm::CreateTrayIcon() {
  TrayIcon = MakeIdlePtr<TTrayIcon>(this);
  TrayIcon->ReadState();
  TrayIcon->SetTipHelp("TipHelp");
  TrayIcon->SetLBPopupMenu(&ppmLB);
  TrayIcon->SetRBPopupMenu(&ppmLB);
  TrayIcon->SetVisible(true);
  TrayIcon->Loaded();
  TrayIcon->SetBalloonTitle(L"Zarn");
  TrayIcon->SetBalloonFlags(bfError);
  TrayIcon->OnBalloonClick = [this](TTrayIcon&) { BalloonClick(); };
}

bool TMainForm::OnSetFocus() {
  if (!Grid.Handle() || !IsWindowVisible(Grid.Handle())) return false;
  SetFocus(Grid.Handle());
  return true;
}

bool TMainForm::OnSize(int width, int height) {
  if (!TopPanel.Handle()) return false;
  const int top = Scale(36);
  MoveWindow(TopPanel.Handle(), 0, 0, width, top, TRUE);
  StatusBar.ParentResized();
  const int bottom = height - StatusBar.Height();
  MoveWindow(Grid.Handle(), 0, top, width, bottom > top ? bottom - top : 0, TRUE);
  return true;
}

}  // namespace zarn
