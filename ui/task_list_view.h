#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/calendar/next_run.h"
#include "engine/date_time.h"
#include "ui/components/GridX.h"

namespace zarn {

class TCronTask;
class TZarnManage;
struct LastRunResult;

// How DrawCellText places a text in its cell.
enum TCellAlignment : std::uint8_t { caLeft = 0, caRight = 1, caCentre = 2 };

// The task list: one grid row per task of the manager, with its name, run
// counts, last run and its result, schedule fields, command, parameter,
// working directory and next run; rows coloured by the outcome of the last
// run (red for a failed launch, an exit code other than 0 or a run Zarn
// ended). The next run
// follows the local clock's changes. A task that never runs, or whose fields
// read as other than they look, or whose element the file reader read by
// guess, has a mark in the corner of its next-run cell, and NoteOfRow says
// why. A task turned off is greyed, its next run "無効". A view, not
// a window: it reads the tasks through the rows (column 0 of each row
// carries its task) and never changes them.
//
// The constructor installs GridDrawCell as the grid's OnDrawCell handler and
// the destructor removes it, so the window hooks nothing itself; the view
// must go before the grid does. The window calls SetUpColumns at creation,
// RebuildRows on WM_TASKS_RELOADED and FillGrid on WM_TASKS_UPDATED.
//
// A reading of the schedule file frees the tasks the rows point to; a failed
// one sends no message. The view remembers the manager's TasksGeneration at
// its last rebuild: once the list has moved on, no row carries a task until
// the next RebuildRows (drawing uses the default colours, FillGrid writes
// nothing, GetSelectedTask gives none).
class TTaskListView {
 public:
  // Sizes are laid out for screenDpi (the screen's by default).
  TTaskListView(TStringGridX& grid, TZarnManage& manager, int screenDpi = 0);
  ~TTaskListView();
  TTaskListView(const TTaskListView&) = delete;
  TTaskListView& operator=(const TTaskListView&) = delete;

  // The whole set-up of the grid: fixed header row and number column, 14
  // columns with their headers, widths and row height scaled from 96 DPI,
  // read-only cells, header presses sorting both ways. Leaves the grid
  // hidden until the first FillGrid.
  void SetUpColumns();
  // One row per task in the manager's order, then FillGrid.
  void RebuildRows();
  // Rewrites every row's texts from its own task, in place, so a sort the
  // user chose survives; the grid is hidden meanwhile and shown again also
  // when a step fails.
  void FillGrid();
  // The task of the current row, or nullptr.
  TCronTask* GetSelectedTask();
  // Makes the row that carries task the current one; false when no row does.
  bool SelectTask(const TCronTask* task);
  // The task row carries, or nullptr when it carries none or the tasks it
  // was built from are gone.
  TCronTask* TaskOfRow(int row) const;
  // Why the row's task never runs, or how its fields are read; empty when
  // there is nothing to tell or the row carries no task.
  std::string NoteOfRow(int row);

  void GridDrawCell(TStringGrid& sender, int col, int row, const RECT& rect, TGridDrawState state);
  // The text at the alignment's place, clipped to rect, which is first
  // filled with the canvas's brush; an empty text draws nothing.
  static void DrawCellText(TCanvas& canvas, const RECT& rect, const std::string& text,
                           std::uint8_t alignment);

  // A column's width in design pixels (96 DPI), whatever the screen's DPI,
  // and the settings key it is kept under.
  int DesignColWidth(int col) const;
  void SetDesignColWidth(int col, int designPixels);
  static int DefaultDesignColWidth(int col);
  static const char* WidthKey(int col);

  // The columns, by index.
  enum TColumn {
    tcNumber,
    tcName,
    tcRunCounts,
    tcLastRun,
    tcResult,
    tcMinute,
    tcHour,
    tcDayOfMonth,
    tcDayOfWeek,
    tcMonth,
    tcCommand,
    tcParameter,
    tcDefaultDir,
    tcNextRun,
    tcColumnCount
  };

 private:
  // Texts of a task that cost a search or a date-time formatting, kept
  // until the task's last run or next run moves on, and forgotten with
  // the rows.
  struct TRowCache {
    TDateTime lastRun = 0;
    std::string lastRunText;
    bool nextRunKnown = false;
    bool neverRuns = false;
    CalendarMinute searchedFrom;
    CalendarMinute nextRun;
    const std::string* nextRunText = nullptr;  // in FMinuteTexts
    bool noteKnown = false;
    std::string note;
    bool resultKnown = false;
    std::u16string result;
    std::string resultText;
  };

  const std::string& LastRunText(const TCronTask& task, TRowCache& texts);
  const std::string& ResultText(const LastRunResult& result, TRowCache& texts, TDateTime now);
  const std::string& Note(const TCronTask& task);
  const std::string& NextRunText(const TCronTask& task, TRowCache& texts, const CalendarMinute& from);
  // Many tasks run next at the same minute: each minute's text is made once.
  const std::string& MinuteText(const CalendarMinute& minute);

  bool RowsCurrent() const;
  int Scaled(int designPixels) const;

  TStringGridX& FGrid;
  TZarnManage& FManager;
  const int FScreenDpi;
  std::uint64_t FGeneration;
  // What the next-run column says of a task that can never run.
  const std::string FNeverText;
  // What it says of a task turned off.
  const std::string FOffText;
  // After the next run of a task that wakes the PC from sleep for it.
  const std::string FWakeMark;
  std::unordered_map<const TCronTask*, TRowCache> FRowCaches;
  // The local clock's changes, read again with every rebuild.
  std::unique_ptr<LocalZone> FZone;
  std::map<CalendarMinute, std::string> FMinuteTexts;
  // Each task's places read by guess, in Japanese, from the last rebuild.
  std::unordered_map<const TCronTask*, std::string> FReadingNotes;
};

}  // namespace zarn
