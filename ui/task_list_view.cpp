/*
 * Fills the task grid from the manager's task list, draws its cells and tells which task a row
 * stands for. RebuildRows ties the rows to task pointers, drops the caches and calls FillGrid,
 * which can also run alone to refresh the texts. The pointers hold for one TasksGeneration: once
 * the manager's number differs from FGeneration, TaskOfRow gives null and FillGrid writes nothing
 * until RebuildRows runs again. Row 0 holds the headers, so task i of the list sits in row i + 1.
 * Texts that are slow to make are kept in FRowCaches, by task, and in FMinuteTexts, by minute.
 */
#include "ui/task_list_view.h"

#include "engine/reading_notes.h"

#include <algorithm>
#include <utility>

#include "base/scope_exit.h"
#include "engine/format.h"
#include "engine/runs/run_result.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/task_text.h"
#include "platform/ansi_text.h"
#include "ui/framework/form.h"

namespace zarn {

namespace {

// Entries are found by column number, so their order must be that of the tc constants. Widths are
// pixels at 96 DPI. A null header is allowed only for the first column, which SetUpColumns passes
// over.
struct TColumnSetup {
  const wchar_t* header;
  int width;
  const char* widthKey;
};

constexpr int kDefaultColWidth = 32;

// Every column, in order; 32 is the default width.
constexpr TColumnSetup kColumns[TTaskListView::tcColumnCount] = {
    {nullptr, kDefaultColWidth, "ColWidthNumber"},
    {L"タスク名", 100, "ColWidthName"},
    {L"実行回数", 60, "ColWidthRunCounts"},
    {L"実行日時", 120, "ColWidthLastRun"},
    {L"結果", 72, "ColWidthResult"},
    {L"分", 32, "ColWidthMinute"},
    {L"時", 32, "ColWidthHour"},
    {L"日", 32, "ColWidthDayOfMonth"},
    {L"曜日", 32, "ColWidthDayOfWeek"},
    {L"月", 32, "ColWidthMonth"},
    {L"コマンド", 128, "ColWidthCommand"},
    {L"パラメータ", 128, "ColWidthParameter"},
    {L"実行ディレクトリ", 128, "ColWidthDefaultDir"},
    {L"次回実行", 120, "ColWidthNextRun"},
};
constexpr int kDefaultRowHeight = 15;
constexpr COLORREF kFailedColor = RGB(255, 0, 0);
constexpr COLORREF kSucceededColor = RGB(0, 0, 255);
// The corner mark of a next-run cell with a note, and its size at 96 DPI.
constexpr COLORREF kNoteMarkColor = RGB(255, 128, 0);
constexpr int kNoteMarkSize = 6;

std::string UserThousandSeparator() {
  wchar_t separator[8] = L"";
  // The call returns 0 when it fails; a comma then stands in.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8) <= 0) return ",";
  return TaskTextOfWide(separator);
}

// The pattern "#,##0": digits grouped by three with the user's separator.
std::string GroupedNumber(std::int32_t value, const std::string& separator) {
  const bool negative = value < 0;
  // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart: -2147483648
  // gives the digits 2147483648.
  std::string digits = std::to_string(negative ? -static_cast<std::int64_t>(value) : value);
  std::string text;
  // The first group takes one to three digits, never none. 1234567 has seven, so it starts with
  // "1" and goes on with ",234" and ",567"; 123456 starts with "123", without a separator before
  // it.
  const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  text.append(digits, 0, lead);
  for (size_t at = lead; at < digits.size(); at += 3) text.append(separator).append(digits, at, 3);
  return negative ? "-" + text : text;
}

TCellAlignment AlignmentOf(int col) {
  switch (col) {
    case TTaskListView::tcRunCounts:
      return caRight;
    case TTaskListView::tcLastRun:
    case TTaskListView::tcResult:
    case TTaskListView::tcNextRun:
      return caCentre;
    default:
      return caLeft;
  }
}

}  // namespace

TTaskListView::TTaskListView(TStringGridX& grid, TZarnManage& manager, int screenDpi)
    : FGrid(grid),
      FManager(manager),
      FScreenDpi(screenDpi > 0 ? screenDpi : TForm::ScreenDpi()),
      FGeneration(manager.TasksGeneration()),
      FNeverText(TaskTextOfWide(L"なし")),
      FOffText(TaskTextOfWide(L"無効")),
      FWakeMark(TaskTextOfWide(L" ◎")),
      FZone(std::make_unique<LocalZone>(manager.System())) {
  FGrid.OnDrawCell = [this](TStringGrid& sender, int col, int row, const RECT& rect, TGridDrawState state) {
    GridDrawCell(sender, col, row, rect, state);
  };
}

// The draw handler holds this: left in place, the grid's next paint would call into a destroyed
// view.
TTaskListView::~TTaskListView() { FGrid.OnDrawCell = nullptr; }

void TTaskListView::SetUpColumns() {
  // The grid is still hidden when this returns; FillGrid shows it again.
  FGrid.SetVisible(false);
  FGrid.SetColCount(tcColumnCount);
  FGrid.SetFixedCols(1);
  FGrid.SetFixedRows(1);
  FGrid.SetDefaultRowHeight(Scaled(kDefaultRowHeight));
  FGrid.SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goRowSizing,
                    goColSizing, goRowKeys});
  FGrid.SetSortOps(soBoth);
  FGrid.SetDefaultColWidth(Scaled(kDefaultColWidth));
  for (int col = tcName; col < tcColumnCount; ++col) {
    const TColumnSetup& setup = kColumns[col];
    FGrid.SetCells(col, 0, TaskTextOfWide(setup.header));
    // Columns of the default width already have it from SetDefaultColWidth.
    if (setup.width != kDefaultColWidth) FGrid.SetColWidths(col, Scaled(setup.width));
  }
}

int TTaskListView::Scaled(int designPixels) const { return TForm::ScaleTo(designPixels, FScreenDpi); }

// The inverse of Scaled: 150 pixels on a 144 DPI screen are 100 design pixels.
int TTaskListView::DesignColWidth(int col) const { return MulDiv(FGrid.ColWidths(col), 96, FScreenDpi); }

void TTaskListView::SetDesignColWidth(int col, int designPixels) { FGrid.SetColWidths(col, Scaled(designPixels)); }

int TTaskListView::DefaultDesignColWidth(int col) { return kColumns[col].width; }

const char* TTaskListView::WidthKey(int col) { return kColumns[col].widthKey; }

void TTaskListView::RebuildRows() {
  FGrid.ClearCells(false, false);
  const TZarnManage::TaskList& tasks = FManager.Tasks();
  FGrid.SetRowCount(static_cast<int>(tasks.size()) + 1);
  for (size_t i = 0; i < tasks.size(); ++i) FGrid.SetObjects(0, static_cast<int>(i) + 1, tasks[i].get());
  // Must be taken before FillGrid, which stops at once while the two generations differ.
  FGeneration = FManager.TasksGeneration();
  // The caches are keyed by task address, and a new task may lie where a freed one was: kept
  // entries would show the old task's texts. The rows' entries also point into FMinuteTexts, so
  // the two are emptied together.
  FRowCaches.clear();
  FMinuteTexts.clear();
  FZone = std::make_unique<LocalZone>(FManager.System());
  // The places its own element was read by guess join a task's note.
  FReadingNotes.clear();
  for (const TReadingNote& note : FManager.ReadingNotes()) {
    // A note that names no task in the list is passed over. The negative test comes first, as the
    // cast would turn -1 into a huge index.
    if (note.task < 0 || static_cast<size_t>(note.task) >= tasks.size()) continue;
    std::string& text = FReadingNotes[tasks[static_cast<size_t>(note.task)].get()];
    if (!text.empty()) text += "  ";
    text += DescribeNoteJapanese(FManager.System(), note);
  }
  FillGrid();
}

void TTaskListView::FillGrid() {
  // Hiding the grid gives its focus to the window: the focus comes back
  // with it, so that the keys keep moving the selection.
  const HWND focus = GetFocus();
  // The window's own focus counts as the grid's, since an earlier hiding may have left it there.
  // The handle is tested because without a grid window a null focus would match a null handle.
  const bool keepFocus = FGrid.Handle() && (focus == FGrid.Handle() || focus == GetParent(FGrid.Handle()));
  FGrid.SetVisible(false);
  // Shown again however the fill ends.
  const ScopeExit show([this, keepFocus] {
    FGrid.SetVisible(true);
    if (keepFocus) SetFocus(FGrid.Handle());
  });
  // The rows' pointers may be dead here, so the old texts stay until the rebuild.
  if (!RowsCurrent()) return;
  ISystem& system = FManager.System();
  const std::string separator = UserThousandSeparator();
  // Read once, so that every row of a fill is measured from the same moment.
  const TDateTime now = system.Now();
  const CalendarMinute from = MinuteAtOrAfter(now);
  for (int row = 1; row < FGrid.RowCount(); ++row) {
    const TCronTask* task = TaskOfRow(row);
    if (!task) continue;
    FGrid.SetCells(tcName, row, task->Name());
    // Errors, then successes, then all runs: 1234 runs with 34 errors read "34:1,200/1,234" where
    // the separator is a comma.
    FGrid.SetCells(tcRunCounts, row,
                   Format("%s:%s/%s", GroupedNumber(task->ErrorCount(), separator).c_str(),
                          GroupedNumber(task->RunCount() - task->ErrorCount(), separator).c_str(),
                          GroupedNumber(task->RunCount(), separator).c_str()));
    TRowCache& texts = FRowCaches[task];
    if (task->LastRun() > 0) FGrid.SetCells(tcLastRun, row, LastRunText(*task, texts));
    FGrid.SetCells(tcResult, row, ResultText(task->LastResult(), texts, now));
    FGrid.SetCells(tcMinute, row, task->Minute());
    FGrid.SetCells(tcHour, row, task->Hour());
    FGrid.SetCells(tcDayOfMonth, row, task->DayOfMonth());
    FGrid.SetCells(tcDayOfWeek, row, task->DayOfWeek());
    FGrid.SetCells(tcMonth, row, task->Month());
    FGrid.SetCells(tcCommand, row, task->Command());
    FGrid.SetCells(tcParameter, row, task->Parameter());
    FGrid.SetCells(tcDefaultDir, row, task->DefaultDir());
    if (!task->Enabled()) {
      FGrid.SetCells(tcNextRun, row, FOffText);
      continue;
    }
    const std::string& nextRun = NextRunText(*task, texts, from);
    // The mark goes on a copy, because the cached text may serve several tasks due in the same
    // minute. The "never" text must stay exact: GridDrawCell compares the cell with FNeverText to
    // colour it.
    FGrid.SetCells(tcNextRun, row, task->Wakes() && nextRun != FNeverText ? nextRun + FWakeMark : nextRun);
  }
}

const std::string& TTaskListView::LastRunText(const TCronTask& task, TRowCache& texts) {
  if (texts.lastRun != task.LastRun()) {
    texts.lastRunText =
        TaskTextFromAnsi(FManager.System(), FManager.System().DateTimeText(task.LastRun()));
    // Set after the text: should the conversion raise, the time still differs and the next fill
    // tries again.
    texts.lastRun = task.LastRun();
  }
  return texts.lastRunText;
}

// The texts are few (an exit code, a run's minutes so far): each is
// converted again only when it changes.
const std::string& TTaskListView::ResultText(const LastRunResult& result, TRowCache& texts,
                                             TDateTime now) {
  // Made anew at each fill, since it can depend on now; only the conversion is saved.
  std::u16string text = ResultColumnText(result, now);
  if (!texts.resultKnown || text != texts.result) {
    texts.resultText = TaskTextFromWide(text);
    // Moved only once the conversion above has read it.
    texts.result = std::move(text);
    texts.resultKnown = true;
  }
  return texts.resultText;
}

// The first due minute at or after a start is still the first one at or
// after any later start up to it: no minute between them is due. So the
// search runs again only when the clock has passed it or was set back.
const std::string& TTaskListView::NextRunText(const TCronTask& task, TRowCache& texts,
                                              const CalendarMinute& from) {
  // Once found, this stands until RebuildRows clears the caches.
  if (texts.neverRuns) return FNeverText;
  // Searched from 10:00 with 12:00 found, a fill at 11:30 or at 12:00 itself reuses it; one at
  // 12:01 or 9:59 searches again.
  if (texts.nextRunKnown && texts.searchedFrom <= from && from <= texts.nextRun) return *texts.nextRunText;
  const std::vector<CalendarMinute> next = NextRuns(task.Slots(), from, 1, *FZone);
  if (next.empty()) {
    texts.neverRuns = true;
    return FNeverText;
  }
  texts.nextRunKnown = true;
  texts.searchedFrom = from;
  texts.nextRun = next.front();
  // Points into FMinuteTexts, whose texts must therefore stay in place as others are added. If
  // MinuteText empties its store during this call, this row's nextRunKnown falls back to false as
  // well; the pointer set here is still good, and the next fill searches again.
  texts.nextRunText = &MinuteText(next.front());
  return *texts.nextRunText;
}

const std::string& TTaskListView::MinuteText(const CalendarMinute& minute) {
  // Minutes the clock has passed are not asked for again; a bound keeps a
  // long-running program from collecting them.
  constexpr size_t kMaxMinuteTexts = 100000;
  if (FMinuteTexts.size() >= kMaxMinuteTexts) {
    FMinuteTexts.clear();
    // The cleared texts are what the rows' nextRunText pointed at, so each row has to forget its
    // own before it is used again.
    for (auto& [task, texts] : FRowCaches) texts.nextRunKnown = false;
  }
  auto found = FMinuteTexts.find(minute);
  if (found == FMinuteTexts.end()) {
    ISystem& system = FManager.System();
    found = FMinuteTexts
                .emplace(minute, TaskTextFromAnsi(system, system.DateTimeText(DateTimeOf(minute))))
                .first;
  }
  return found->second;
}

// Worked out on first use and kept until the next rebuild, as GridDrawCell asks for it whenever it
// paints a next-run cell. A reading note comes before the field note, two spaces between them.
const std::string& TTaskListView::Note(const TCronTask& task) {
  TRowCache& texts = FRowCaches[&task];
  if (!texts.noteKnown) {
    texts.note = TaskFieldNote(task);
    if (const auto found = FReadingNotes.find(&task); found != FReadingNotes.end()) {
      texts.note = texts.note.empty() ? found->second : found->second + "  " + texts.note;
    }
    texts.noteKnown = true;
  }
  return texts.note;
}

std::string TTaskListView::NoteOfRow(int row) {
  const TCronTask* task = TaskOfRow(row);
  return task ? Note(*task) : std::string();
}

TCronTask* TTaskListView::GetSelectedTask() {
  // Asking for the selected task can thus move the selection: with no row chosen, the first task's
  // is.
  if (FGrid.Row() < 0 && FGrid.RowCount() > 1) FGrid.SetRow(1);
  return TaskOfRow(FGrid.Row());
}

bool TTaskListView::SelectTask(const TCronTask* task) {
  // Without this test a null would match the first row whose task is null, as all are while the
  // rows are out of date.
  if (!task) return false;
  for (int row = 1; row < FGrid.RowCount(); ++row) {
    if (TaskOfRow(row) != task) continue;
    FGrid.SetRow(row);
    return true;
  }
  return false;
}

void TTaskListView::GridDrawCell(TStringGrid& sender, int col, int row, const RECT& rect,
                                 TGridDrawState /*state*/) {
  const std::string& text = sender.Cells(col, row);
  TCanvas& canvas = sender.Canvas();
  if (row == 0) {
    DrawCellText(canvas, rect, text, caCentre);
    return;
  }
  // Null while the rows are out of date: the cell is then drawn from its stored text, without a
  // state colour or a mark.
  const TCronTask* rowTask = TaskOfRow(row);
  if (rowTask && !rowTask->Enabled()) {
    // Off: greyed whatever its last run did.
    canvas.SetFontColor(GetSysColor(COLOR_GRAYTEXT));
  } else if (rowTask && rowTask->RunCount() > 0) {
    // Either sign is enough for red. A task that has not run yet keeps the canvas's own colour.
    const bool failed =
        !ShellSucceeded(rowTask->ResultCode()) || ShowsAsFailed(rowTask->LastResult());
    canvas.SetFontColor(failed ? kFailedColor : kSucceededColor);
  }
  // Never running must stand out whatever the row's colour.
  if (col == tcNextRun && text == FNeverText) canvas.SetFontColor(kFailedColor);
  DrawCellText(canvas, rect, text, AlignmentOf(col));
  if (col != tcNextRun) return;
  if (rowTask && !Note(*rowTask).empty()) {
    // A corner triangle, as for a cell with a comment.
    const int size = std::min<int>(Scaled(kNoteMarkSize), std::min(rect.right - rect.left, rect.bottom - rect.top));
    for (int i = 0; i < size; ++i) {
      // Each strip is one pixel high and one shorter than the last, flush right: for size 6 they
      // run from 6 pixels down to 1, a triangle filling the top right corner.
      canvas.FillSolid({rect.right - size + i, rect.top + i, rect.right, rect.top + i + 1}, kNoteMarkColor);
    }
  }
}

void TTaskListView::DrawCellText(TCanvas& canvas, const RECT& rect, const std::string& text,
                                 std::uint8_t alignment) {
  if (text.empty()) return;
  const SIZE size = canvas.TextExtent(text);
  // Half an "X" keeps text off the grid line, on the left or on the right; centred text does
  // without it.
  const int margin = canvas.TextWidth("X") / 2;
  const int y = rect.top + (rect.bottom - rect.top - size.cy) / 2;
  int x = rect.left + margin;
  if (alignment == caRight) {
    x = rect.right - size.cx - margin;
  } else if (alignment == caCentre) {
    // In a cell from 300 to 420, a text 80 wide starts at 320.
    x = rect.left + (rect.right - rect.left - size.cx) / 2;
  }
  canvas.TextRect(rect, x, y, text);
}

bool TTaskListView::RowsCurrent() const { return FManager.TasksGeneration() == FGeneration; }

TCronTask* TTaskListView::TaskOfRow(int row) const {
  // Checked before the pointer is handed out, so a paint or a key that comes between a reload and
  // RebuildRows meets null, not a freed task. Callers must test for null.
  if (!RowsCurrent()) return nullptr;
  return FGrid.ObjectAs<TCronTask>(0, row);
}

}  // namespace zarn
