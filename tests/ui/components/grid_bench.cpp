// Timed runs of the grid's speed goals, printed, never judged: sorting
// 65,535 rows of 12 columns by a text column, painting a 100,000-row grid
// against a 100-row one, and the task list's fill of 10,000 tasks with the
// repaints it causes. Run it under Wine on a display.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "platform/win32_handle.h"
#include "tests/fakes/schedule_file.h"
#include "tests/platform/stopwatch.h"
#include "tests/ui/scripted_system.h"
#include "ui/components/GridX.h"
#include "ui/framework/device_context.h"
#include "ui/task_list_view.h"

namespace {

using zarn::TCreateArgs;
using zarn::TStringGridX;

// A visible popup that is parent to the measured grids. Windows raises no WM_PAINT for the
// children of a hidden window, so it has to be shown; 820 by 620 leaves room for a grid of 800 by
// 600.
class TBenchHost : public zarn::TWindow {
 public:
  TBenchHost() {
    RegisterWindowClass({.name = L"ZarnGridBench"});
    TCreateArgs args;
    args.style = WS_POPUP | WS_VISIBLE;
    args.x = 0;
    args.y = 0;
    args.width = 820;
    args.height = 620;
    CreateHandle(L"ZarnGridBench", args);
  }
};

using zarn::wintest::Milliseconds;

// Runs the step `runs` times and prints the fastest, the median and the slowest.
void Report(const char* what, int runs, const std::function<void()>& prepare, const std::function<void()>& step) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    // Only the step lies between the two clock readings, so prepare may be slow. There must be at
    // least one run, because front() and back() below need a time to read.
    prepare();
    const double start = Milliseconds();
    step();
    times.push_back(Milliseconds() - start);
  }
  std::sort(times.begin(), times.end());
  // In the sorted times the middle index gives the median: 9 runs read index 4, and 50 runs read
  // index 25, the upper of the two middle times.
  std::printf("%-52s min %8.2f ms  median %8.2f ms  max %8.2f ms  (%d runs)\n", what, times.front(),
              times[times.size() / 2], times.back(), runs);
}

std::string RandomWord(std::mt19937& random, size_t length) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string word;
  for (size_t i = 0; i < length; ++i) word += letters[random() % (sizeof letters - 1)];
  return word;
}

// Writes a header row and then the data rows, hence the row count of rows + 1. Column 0 gets no
// text. The callers pass a generator with a fixed seed, so a bench works on the same texts each
// time it runs.
void Fill(TStringGridX& grid, int rows, std::mt19937& random) {
  grid.SetColCount(12);
  grid.SetRowCount(rows + 1);
  for (int col = 1; col < 12; ++col) grid.SetCells(col, 0, "Column " + std::to_string(col));
  for (int row = 1; row <= rows; ++row) {
    grid.SetCells(1, row, RandomWord(random, 6 + random() % 10));
    grid.SetCells(2, row, std::to_string(random() % 1000) + ":" + std::to_string(random() % 1000));
    grid.SetCells(3, row, "2024/05/" + std::to_string(10 + random() % 20) + " 12:34:56");
    for (int col = 4; col < 9; ++col) grid.SetCells(col, row, "*/" + std::to_string(random() % 60));
    for (int col = 9; col < 12; ++col) grid.SetCells(col, row, "C:\\Tools\\" + RandomWord(random, 8) + ".exe");
    grid.SetObjects(0, row, &grid);
  }
}

void BenchSort(HWND host) {
  std::mt19937 random(65535);
  TStringGridX grid;
  TCreateArgs args;
  args.parent = host;
  args.width = 800;
  args.height = 600;
  grid.Create(args);
  constexpr int kRows = 65535;
  Fill(grid, kRows, random);
  std::vector<zarn::TGridRowCells> original;
  // Row r is kept at index r - 1 and restore writes it back to row r, so a run prepared with
  // restore starts from the filled order.
  for (int row = 1; row <= kRows; ++row) original.push_back(grid.RowCells(row));
  const auto restore = [&] {
    for (int row = 1; row <= kRows; ++row) grid.SetRowCells(row, original[static_cast<size_t>(row - 1)]);
  };

  std::printf("Sorting %d rows of 12 columns\n", kRows);
  Report("SortRows by a text column, ascending", 9, restore, [&] { grid.SortRows(1, kRows, 1); });
  // Nothing is prepared here: the report before leaves the rows sorted by column 1, so the two
  // must stay in this order.
  Report("SortRows by a text column, rows already in order", 9, [] {}, [&] { grid.SortRows(1, kRows, 1); });
  const RECT header = grid.CellRect(1, 0);
  const LPARAM at = MAKELPARAM(header.left + 5, header.top + 5);
  Report("header press (alternating direction)", 9, restore, [&] {
    // SendMessageW returns once the grid has handled the message, so the sort a press causes falls
    // within the timed step. The release follows so that the next run starts with the button up.
    SendMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, at);
  });
  Report("SortRows by a column of few distinct keys", 9, restore, [&] { grid.SortRows(1, kRows, 5); });
}

void BenchPaint(HWND host) {
  std::printf("Painting an 800 x 600 grid of 12 columns\n");
  for (const int rows : {100, 100000}) {
    std::mt19937 random(static_cast<unsigned>(rows));
    TStringGridX grid;
    TCreateArgs args;
    args.parent = host;
    args.width = 800;
    args.height = 600;
    grid.Create(args);
    Fill(grid, rows, random);
    zarn::TWindowDC screen(grid.Handle());
    zarn::TMemoryDC target(screen.Handle());
    // The bitmap is made from the window's DC, as one compatible with a fresh memory DC would be
    // monochrome. Destruction runs in reverse order, so the selection goes before the bitmap and
    // the DC it refers to.
    zarn::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Handle(), 800, 600));
    zarn::TSelectObject selected(target.Handle(), bitmap.Get());
    char label[96];
    std::snprintf(label, sizeof label, "%6d rows: WM_PRINTCLIENT, top of the grid", rows);
    Report(label, 50, [] {}, [&] {
      SendMessageW(grid.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target.Handle()), PRF_CLIENT);
      // GDI may batch drawing calls; the flush brings the batch into the timed step.
      GdiFlush();
    });
    std::snprintf(label, sizeof label, "%6d rows: WM_PAINT on screen, top of the grid", rows);
    // UpdateWindow sends WM_PAINT only while there is something to update, so the grid is
    // invalidated before each run, outside the timing.
    Report(label, 50, [&] { InvalidateRect(grid.Handle(), nullptr, FALSE); }, [&] { UpdateWindow(grid.Handle()); });
    // The header is row 0, so this index is the last data row.
    grid.SetTopRow(rows);
    std::snprintf(label, sizeof label, "%6d rows: WM_PAINT on screen, end of the grid", rows);
    Report(label, 50, [&] { InvalidateRect(grid.Handle(), nullptr, FALSE); }, [&] { UpdateWindow(grid.Handle()); });
  }
}

// Counts the paints that reach it.
class TPaintCountingGrid : public TStringGridX {
 public:
  int paints = 0;

 protected:
  bool OnPaint(HDC dc, const RECT& updateRect) override {
    ++paints;
    return TStringGridX::OnPaint(dc, updateRect);
  }
};

// Returns once the queue is empty. WM_PAINT is produced when nothing else waits and stays due
// until the window is validated, so this also carries out pending repaints.
void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Schedules of every kind: every minute, fixed times, lists and ranges, and
// some that can never run; a third of the tasks have run, some failed.
std::vector<zarn::testing::TaskSpec> BenchTasks(int count, std::mt19937& random) {
  std::vector<zarn::testing::TaskSpec> tasks;
  for (int i = 0; i < count; ++i) {
    zarn::testing::TaskSpec task{"task " + std::to_string(i) + " " + RandomWord(random, 6),
                                 "C:\\Tools\\" + RandomWord(random, 8) + ".exe"};
    switch (i % 5) {
      case 0:
        break;
      case 1:
        task.minute = std::to_string(random() % 60);
        task.hour = std::to_string(random() % 24);
        break;
      case 2:
        task.minute = "0,15,30,45";
        task.dayOfWeek = "1-5";
        break;
      case 3:
        task.minute = std::to_string(random() % 60);
        task.dayOfMonth = std::to_string(1 + random() % 28);
        task.month = std::to_string(1 + random() % 12);
        break;
      default:
        // Whole strings: GCC 12 warns falsely (-Wrestrict) on a short literal
        // assigned over a longer text in the 32-bit build.
        task.minute = std::string("0");
        // Neither February nor April has a 31st, so this is the schedule that never comes due.
        task.dayOfMonth = std::string("31");
        task.month = std::string("2,4");
        break;
    }
    tasks.push_back(task);
  }
  return tasks;
}

void BenchTaskList(HWND host) {
  constexpr int kTasks = 10000;
  std::printf("The task list: %d tasks on an 800 x 600 grid of 13 columns\n", kTasks);
  std::mt19937 random(kTasks);
  zarn::uitest::TScriptedSystem system;
  zarn::IdlePtr<zarn::TZarnManage> ownedManager = zarn::MakeIdlePtr<zarn::TZarnManage>(system);
  zarn::TZarnManage& manager = *ownedManager;
  // The schedule has to be in the scripted system before the file name is set, since the loop
  // below already finds the tasks in the manager.
  system.schedule = zarn::testing::ScheduleXml(BenchTasks(kTasks, random));
  manager.SetFileName(zarn::uitest::TScriptedSystem::kSchedulePath);
  for (size_t i = 0; i < manager.Tasks().size(); i += 3) {
    // The result is set anew before each launch and alternates: 42 for task 0, 2 for task 3, 42
    // for task 6.
    system.launchResults = {i % 2 ? 2 : 42};
    manager.Tasks()[i]->Execute();
  }

  TPaintCountingGrid grid;
  TCreateArgs args;
  args.parent = host;
  args.width = 800;
  args.height = 600;
  grid.Create(args);
  zarn::TTaskListView view(grid, manager);
  view.SetUpColumns();
  view.RebuildRows();
  PumpMessages();

  // Each fill after the first finds the texts as they were but the clock
  // moved on by a minute, as after every check.
  const auto nextMinute = [&] { system.now += 1.0 / 1440; };
  Report("FillGrid", 25, nextMinute, [&] { view.FillGrid(); });
  Report("FillGrid, clock and tasks unchanged", 25, [] {}, [&] { view.FillGrid(); });
  Report("FillGrid and the repaint it causes", 25, nextMinute, [&] {
    view.FillGrid();
    PumpMessages();
  });
  grid.SortRows(1, grid.RowCount() - 1, 1);
  Report("FillGrid of rows sorted by name", 25, nextMinute, [&] { view.FillGrid(); });
  Report("RebuildRows", 9, [] {}, [&] { view.RebuildRows(); });
  // Repaints still due from the rebuilds are done before the counter is cleared, so they are not
  // charged to the fills.
  PumpMessages();

  constexpr int kFills = 20;
  grid.paints = 0;
  for (int fill = 0; fill < kFills; ++fill) {
    nextMinute();
    view.FillGrid();
    PumpMessages();
  }
  // This is the total, so 20 paints in 20 fills would mean one repaint a fill.
  std::printf("%-52s %d paints in %d fills\n", "repaints per fill", grid.paints, kFills);
}

}  // namespace

int main() {
  TBenchHost host;
  BenchSort(host.Handle());
  BenchPaint(host.Handle());
  BenchTaskList(host.Handle());
  return 0;
}
