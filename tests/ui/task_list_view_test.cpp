/*
 * Checks a task list view on a real grid, with a manager that works on a scripted system supplying
 * the schedule, the launch results and the clock. A test feeds XML through Load, launches tasks
 * through Run and calls FillGrid before it looks at the grid again. It then compares cell texts,
 * or counts coloured pixels in a picture the grid paints of itself. A sort moves the rows but not
 * the manager's tasks. A second fixture needs no grid: it draws single cell texts on a bitmap and
 * looks where their pixels fall.
 */
#include "ui/task_list_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "platform/ansi_text.h"
#include "tests/fakes/schedule_file.h"
#include "tests/ui/scripted_system.h"
#include "tests/ui/ui_fixture.h"
#include "ui/framework/device_context.h"

namespace zarn::uitest {

namespace {

using zarn::testing::ScheduleXml;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Pixels of one colour within a rectangle of a picture.
int PixelsOf(const TRendering& picture, const RECT& area, COLORREF color) {
  // right and bottom are exclusive, as usual for a RECT. Only an exact match counts, so blended
  // edge pixels are ignored, and a point outside the picture reads as CLR_INVALID, which equals no
  // RGB colour.
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += picture.Pixel(x, y) == color;
  }
  return count;
}

class TaskListViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TCreateArgs args;
    args.x = 0;
    args.y = 0;
    // Wide enough for every column; the picture is the grid's own client area.
    args.width = 1300;
    args.height = 300;
    FGrid = &Make<TStringGridX>(args);
    FView = std::make_unique<TTaskListView>(*FGrid, FManager);
    FView->SetUpColumns();
  }

  void TearDown() override {
    // The view was built on a reference to the grid, so it has to go before the base class
    // destroys the grid.
    FView.reset();
    UiTest::TearDown();
  }

  // The schedule read as the window reads it: the manager loads, the view rebuilds.
  void Load(const std::string& xml) {
    FSystem.schedule = xml;
    FSystem.scheduleTime += 1;
    FManager.SetFileName(TScriptedSystem::kSchedulePath);
    FView->RebuildRows();
  }

  // The index is the task's place in the schedule, not its row: the two differ once the grid is
  // sorted. The reference must not be kept across a load, which replaces the tasks.
  TCronTask& Task(size_t index) { return *FManager.Tasks().at(index); }

  // Runs a task once per result, as a check or the window would.
  void Run(TCronTask& task, const std::vector<std::int32_t>& results) {
    // The results are in place before the first launch and serve one each, in order: {2, 31, 42}
    // means three launches ending with 42. An empty list launches nothing.
    FSystem.launchResults = results;
    for (size_t i = 0; i < results.size(); ++i) task.Execute();
  }

  std::vector<std::string> Column(int col) const {
    std::vector<std::string> texts;
    for (int row = 1; row < FGrid->RowCount(); ++row) texts.push_back(FGrid->Cells(col, row));
    return texts;
  }

  // The row whose column 0 carries the task.
  int RowOf(const TCronTask& task) const {
    // Compares the stored pointer, not the name, so a sort does not matter. -1 stands for no row,
    // since 0 is the header.
    for (int row = 1; row < FGrid->RowCount(); ++row) {
      if (FGrid->Objects(0, row) == &task) return row;
    }
    return -1;
  }

  // Members are built in this order and destroyed in reverse: the manager works on the system, and
  // the view on the manager, so each has to outlive the next.
  TScriptedSystem FSystem;
  IdlePtr<TZarnManage> FOwnedManager = MakeIdlePtr<TZarnManage>(FSystem);
  TZarnManage& FManager = *FOwnedManager;
  TStringGridX* FGrid = nullptr;
  std::unique_ptr<TTaskListView> FView;
};

TEST_F(TaskListViewTest, SetsUpFourteenColumnsAndStaysHiddenUntilTheFirstFill) {
  struct Column {
    const wchar_t* header;
    int width;
  } const columns[] = {{L"", 32},       {L"タスク名", 100},   {L"実行回数", 60},          {L"実行日時", 120},
                       {L"結果", 72},   {L"分", 32},     {L"時", 32},          {L"日", 32},                {L"曜日", 32},
                       {L"月", 32},     {L"コマンド", 128},   {L"パラメータ", 128},       {L"実行ディレクトリ", 128},
                       {L"次回実行", 120}};
  ASSERT_EQ(14, FGrid->ColCount());
  for (int col = 0; col < 14; ++col) {
    EXPECT_EQ(TaskTextOfWide(columns[col].header), FGrid->Cells(col, 0)) << col;
    EXPECT_EQ(columns[col].width, FGrid->ColWidths(col)) << col;
  }
  EXPECT_EQ(1, FGrid->FixedCols());
  EXPECT_EQ(1, FGrid->FixedRows());
  EXPECT_EQ(15, FGrid->DefaultRowHeight());
  EXPECT_FALSE(FGrid->Options().Contains(goEditing));
  EXPECT_EQ(soBoth, FGrid->SortOps());
  EXPECT_FALSE(FGrid->Visible());
  Load(ScheduleXml({{"backup", "backup.bat"}}));
  EXPECT_TRUE(FGrid->Visible());
}

// At a higher DPI the window's font grows; a row height or column width left
// at its 96-DPI size cuts every line.
struct DpiCase {
  int dpi;
  int rowHeight;
  int numberWidth;  // also the width of the five schedule-field columns
  int nameWidth;
  int runCountsWidth;
  int lastRunWidth;
  int commandWidth;
  int resultWidth;
};

void PrintTo(const DpiCase& c, std::ostream* out) { *out << c.dpi << " DPI"; }

class TaskListDpiTest : public TaskListViewTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(TaskListDpiTest, EverySizeOfTheGridFollowsTheScreenDpi) {
  const DpiCase& c = GetParam();
  // Replaces the view that SetUp made without a DPI. SetUpColumns has to run again, because the
  // grid still has the sizes the first view gave it.
  FView = std::make_unique<TTaskListView>(*FGrid, FManager, c.dpi);
  FView->SetUpColumns();
  EXPECT_EQ(c.rowHeight, FGrid->DefaultRowHeight());
  EXPECT_EQ(c.rowHeight, FGrid->RowHeights(0)) << "the header row";
  EXPECT_EQ(c.numberWidth, FGrid->ColWidths(TTaskListView::tcNumber));
  for (int col = TTaskListView::tcMinute; col <= TTaskListView::tcMonth; ++col) {
    EXPECT_EQ(c.numberWidth, FGrid->ColWidths(col)) << col;
  }
  EXPECT_EQ(c.nameWidth, FGrid->ColWidths(TTaskListView::tcName));
  EXPECT_EQ(c.runCountsWidth, FGrid->ColWidths(TTaskListView::tcRunCounts));
  EXPECT_EQ(c.lastRunWidth, FGrid->ColWidths(TTaskListView::tcLastRun));
  EXPECT_EQ(c.lastRunWidth, FGrid->ColWidths(TTaskListView::tcNextRun));
  EXPECT_EQ(c.resultWidth, FGrid->ColWidths(TTaskListView::tcResult));
  for (int col = TTaskListView::tcCommand; col <= TTaskListView::tcDefaultDir; ++col) {
    EXPECT_EQ(c.commandWidth, FGrid->ColWidths(col)) << col;
  }
  Load(ScheduleXml({{"backup", "backup.bat"}}));
  EXPECT_EQ(c.rowHeight, FGrid->RowHeights(1)) << "a task's row";
}

// Sizes are the 96-DPI ones times dpi / 96, rounded to the nearest pixel with halves going up: a
// row of 15 becomes 18.75, so 19, at 120 DPI and 22.5, so 23, at 144. The widths come out whole:
// 72 becomes 90 and 108.
INSTANTIATE_TEST_SUITE_P(Dpis, TaskListDpiTest,
                         ::testing::Values(DpiCase{96, 15, 32, 100, 60, 120, 128, 72},
                                           DpiCase{120, 19, 40, 125, 75, 150, 160, 90},
                                           DpiCase{144, 23, 48, 150, 90, 180, 192, 108}));

TEST_F(TaskListViewTest, ARowShowsEveryTextOfItsTask) {
  Load("<zarntab version='1.1'><task name='nightly'><command>C:\\bin\\backup.exe</command>"
       "<parameter>/all /quiet</parameter><defaultdir>C:\\work</defaultdir><minute> 0,30 </minute>"
       "<hour>3</hour><dayofmonth>1-15</dayofmonth><month>2</month><dayofweek>1,3</dayofweek>"
       "</task></zarntab>");
  // 2027-03-01 is a Monday: the next day 1 to 15 of February that is a Monday
  // or a Wednesday, at 3:00, is 2028-02-02.
  const std::string next = FSystem.DateTimeText(EncodeDateTime({2028, 2, 2, 3, 0, 0, 0}));
  // In column order, which puts the weekdays "1,3" before the month "2". The minute field loses
  // the blanks around it. A task not yet launched has zero counts and empty last-run and result
  // cells.
  const std::vector<std::string> expected{"",    "nightly", "0:0/0", "",    "",  "0,30", "3", "1-15",
                                          "1,3", "2",       "C:\\bin\\backup.exe", "/all /quiet", "C:\\work", next};
  for (int col = 0; col < 14; ++col) EXPECT_EQ(expected[static_cast<size_t>(col)], FGrid->Cells(col, 1)) << col;
  EXPECT_EQ(&Task(0), FView->GetSelectedTask());
}

// A task that wakes the PC from sleep has a mark after its next run; one
// that never runs has nothing to wake for.
TEST_F(TaskListViewTest, ATaskThatWakesThePcIsMarkedAfterItsNextRun) {
  // It is already past 3:00 on 1 March 2027, so both daily tasks are next due on 2 March. The
  // third asks to wake the PC too, but for 30 February, so it gets the word for none without a
  // mark.
  Load("<zarntab version='1.1'><task name='night'><command>a.exe</command><minute>0</minute>"
       "<hour>3</hour><wake>1</wake></task>"
       "<task name='day'><command>b.exe</command><minute>0</minute><hour>3</hour><wake>0</wake></task>"
       "<task name='never'><command>c.exe</command><dayofmonth>30</dayofmonth><month>2</month>"
       "<wake>1</wake></task></zarntab>");
  const std::string next = FSystem.DateTimeText(EncodeDateTime({2027, 3, 2, 3, 0, 0, 0}));
  EXPECT_EQ(next + TaskTextOfWide(L" ◎"), FGrid->Cells(TTaskListView::tcNextRun, 1));
  EXPECT_EQ(next, FGrid->Cells(TTaskListView::tcNextRun, 2));
  EXPECT_EQ(TaskTextOfWide(L"なし"), FGrid->Cells(TTaskListView::tcNextRun, 3));
}

// One launch history and what its row must show. counts reads failures:successes/total.
struct TRunCase {
  const char* name;
  std::vector<std::int32_t> results;  // the launches, in order
  const char* counts;
  std::optional<COLORREF> rowColor;  // none: the grid's own
};

void PrintTo(const TRunCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::int32_t> ManyRuns() {
  // Five failures and then 1229 successes make 1234 launches, enough for two of the three numbers
  // to need a thousands separator. The successes come last, so the row ends up blue.
  std::vector<std::int32_t> results(5, 2);
  results.insert(results.end(), 1229, 42);
  return results;
}

class TaskListRunTest : public TaskListViewTest, public ::testing::WithParamInterface<TRunCase> {};

TEST_P(TaskListRunTest, CountsLastRunAndRowColourFollowTheLaunches) {
  const TRunCase& c = GetParam();
  Load(ScheduleXml({{"first", "C:\\first.exe"}, {"second", "C:\\second.exe"}}));
  Run(Task(1), c.results);
  FView->FillGrid();

  EXPECT_EQ(c.counts, FGrid->Cells(2, 2));
  EXPECT_EQ(c.results.empty() ? "" : FSystem.DateTimeText(Task(1).LastRun()), FGrid->Cells(3, 2));
  const TRendering picture(FGrid->Handle());
  // The command cell, and the row number the grid paints in the row's colour.
  for (const int col : {int{TTaskListView::tcCommand}, 0}) {
    const RECT cell = FGrid->CellRect(col, 2);
    const int red = PixelsOf(picture, cell, kRed);
    const int blue = PixelsOf(picture, cell, kBlue);
    // Without a launch neither colour may appear, but the grid's own text colour must, which shows
    // that the cell was drawn at all. Column 0 has the button text colour, the command cell that
    // of window text.
    if (!c.rowColor) {
      EXPECT_EQ(0, red + blue) << "column " << col;
      EXPECT_LT(0, PixelsOf(picture, cell, GetSysColor(col == 0 ? COLOR_BTNTEXT : COLOR_WINDOWTEXT)));
    } else {
      EXPECT_LT(0, *c.rowColor == kRed ? red : blue) << "column " << col;
      EXPECT_EQ(0, *c.rowColor == kRed ? blue : red) << "column " << col;
    }
  }
  // The other row keeps the grid's colours.
  const RECT other = FGrid->CellRect(TTaskListView::tcCommand, 1);
  EXPECT_EQ(0, PixelsOf(picture, other, kRed) + PixelsOf(picture, other, kBlue));
}

// The border lies between 32, a failure, and 33, a success. The colour follows the last launch
// alone, while the counts cover them all: {2, 31, 42} gives 2:1/3 in blue, {42, 42, 0} gives 1:2/3
// in red.
INSTANTIATE_TEST_SUITE_P(
    Launches, TaskListRunTest,
    ::testing::Values(TRunCase{"NeverRun", {}, "0:0/0", std::nullopt},
                    TRunCase{"ResultThirtyTwoIsRed", {32}, "1:0/1", kRed},
                    TRunCase{"ResultThirtyThreeIsBlue", {33}, "0:1/1", kBlue},
                    TRunCase{"ASuccessAfterTwoFailuresIsBlue", {2, 31, 42}, "2:1/3", kBlue},
                    TRunCase{"AFailureAfterSuccessesIsRed", {42, 42, 0}, "1:2/3", kRed},
                    TRunCase{"ThousandsAreGrouped", ManyRuns(), "5:1,229/1,234", kBlue}),
    [](const ::testing::TestParamInfo<TRunCase>& info) { return std::string(info.param.name); });

TEST_F(TaskListViewTest, ATaskThatCanNeverRunShowsNoneInRedWhateverItsRow) {
  Load(ScheduleXml({{"every minute", "a.exe"}, {"feb 30", "b.exe", "0", "0", "30", "2"}}));
  // The success turns the row blue, so red in the next-run cell can only come from a rule of that
  // cell's own.
  Run(Task(1), {42});
  FView->FillGrid();

  EXPECT_EQ(FSystem.DateTimeText(EncodeDateTime({2027, 3, 1, 12, 1, 0, 0})), FGrid->Cells(TTaskListView::tcNextRun, 1));
  EXPECT_EQ(TaskTextOfWide(L"なし"), FGrid->Cells(TTaskListView::tcNextRun, 2));
  const TRendering picture(FGrid->Handle());
  const RECT never = FGrid->CellRect(TTaskListView::tcNextRun, 2);
  EXPECT_LT(0, PixelsOf(picture, never, kRed));
  EXPECT_EQ(0, PixelsOf(picture, never, kBlue));
  EXPECT_LT(0, PixelsOf(picture, FGrid->CellRect(TTaskListView::tcCommand, 2), kBlue)) << "the rest of the row stays blue";
  EXPECT_EQ(0, PixelsOf(picture, FGrid->CellRect(TTaskListView::tcNextRun, 1), kRed));

}

// A task turned off is greyed whatever its last run did, and runs next
// never as "無効", also when its fields could never run anyway.
TEST_F(TaskListViewTest, AnOffTaskIsGreyedWithOffAsItsNextRun) {
  std::string xml = ScheduleXml({{"on", "a.exe"}, {"off", "b.exe"}, {"off feb 30", "c.exe", "0", "0", "30", "2"}});
  for (const char* name : {"<task name='off'>", "<task name='off feb 30'>"}) {
    // The insertion point is where the opening tag begins plus its length, so both tags have to
    // occur in the XML exactly as spelled here.
    xml.insert(xml.find(name) + std::string(name).size(), "<enabled>0</enabled>");
  }
  Load(xml);
  // One success and one failure: by its last run alone the second row would be red, so grey there
  // shows that being off takes precedence.
  Run(Task(0), {42});
  Run(Task(1), {2});
  FView->FillGrid();

  const std::string off = TaskTextOfWide(L"無効");
  EXPECT_EQ((std::vector<std::string>{FSystem.DateTimeText(EncodeDateTime({2027, 3, 1, 12, 1, 0, 0})), off, off}),
            Column(TTaskListView::tcNextRun));
  EXPECT_EQ("1:0/1", FGrid->Cells(TTaskListView::tcRunCounts, 2)) << "its counts stay shown";
  const TRendering picture(FGrid->Handle());
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  EXPECT_LT(0, PixelsOf(picture, FGrid->CellRect(TTaskListView::tcCommand, 1), kBlue));
  EXPECT_EQ(0, PixelsOf(picture, FGrid->CellRect(TTaskListView::tcCommand, 1), grey));
  for (const int row : {2, 3}) {
    for (const int col : {0, int{TTaskListView::tcName}, int{TTaskListView::tcCommand}, int{TTaskListView::tcNextRun}}) {
      const RECT cell = FGrid->CellRect(col, row);
      EXPECT_LT(0, PixelsOf(picture, cell, grey)) << row << ", " << col;
      EXPECT_EQ(0, PixelsOf(picture, cell, kRed) + PixelsOf(picture, cell, kBlue)) << row << ", " << col;
    }
  }
}

TEST_F(TaskListViewTest, ATaskWithSomethingToTellHasACornerMarkAndItsNote) {
  // A plain range such as 9-17 earns no note. The step in the second task is dropped, which leaves
  // hour 0 alone, and the third names a day that its month lacks.
  Load(ScheduleXml({{"plain", "a.exe", "0", "9-17"},
                    {"every 2 hours", "b.exe", "0", "0-23/2"},
                    {"feb 30", "c.exe", "0", "0", "30", "2"}}));
  FView->FillGrid();
  const struct {
    int row;
    std::string note;
  } rows[] = {{1, ""},
              {2, R"(hour "0-23/2" is read as "0" (steps are not supported))"},
              {3, R"(never runs: day of month "30" never occurs in month "2")"}};
  const COLORREF mark = RGB(255, 128, 0);
  const TRendering picture(FGrid->Handle());
  for (const auto& r : rows) {
    EXPECT_EQ(r.note, FView->NoteOfRow(r.row)) << r.row;
    const RECT cell = FGrid->CellRect(TTaskListView::tcNextRun, r.row);
    // The top right 4 by 4 pixels of the cell. As right is exclusive, a cell ending at 220 is
    // searched in columns 216 to 219.
    const RECT corner{cell.right - 4, cell.top, cell.right, cell.top + 4};
    EXPECT_EQ(!r.note.empty(), PixelsOf(picture, corner, mark) > 0) << r.row;
    EXPECT_EQ(0, PixelsOf(picture, FGrid->CellRect(11, r.row), mark)) << "only the next-run cell";
  }
  EXPECT_EQ("", FView->NoteOfRow(0)) << "the header row";
}

TEST_F(TaskListViewTest, EveryFillTakesTheTimesAfresh) {
  Load(ScheduleXml({{"hourly", "a.exe", "15"}, {"every minute", "b.exe"}}));
  const auto text = [this](int hour, int minute) {
    return FSystem.DateTimeText(EncodeDateTime({2027, 3, 1, hour, minute, 0, 0}));
  };
  EXPECT_EQ(text(12, 15), FGrid->Cells(TTaskListView::tcNextRun, 1));
  EXPECT_EQ(text(12, 1), FGrid->Cells(TTaskListView::tcNextRun, 2));
  // The steps share one manager and run in order. A run due at this very second still counts as
  // the next: at 12:15:00 both tasks show 12:15, two seconds later 12:16 and 13:15. The last step
  // expects times earlier than those already shown, which a remembered next run would get wrong.
  struct Step {
    int hour, minute, second;
    int everyMinute[2], hourly[2];  // hour and minute of the next runs
    const char* why;
  } const steps[] = {{12, 5, 3, {12, 6}, {12, 15}, "the clock moved on"},
                     {12, 15, 0, {12, 15}, {12, 15}, "on the minute itself"},
                     {12, 15, 2, {12, 16}, {13, 15}, "just past a run"},
                     {11, 0, 30, {11, 1}, {11, 15}, "the clock was set back"}};
  for (const Step& step : steps) {
    // The clock is set before the launch, because the launch stamps the last-run time checked at
    // the end of the step.
    FSystem.now = EncodeDateTime({2027, 3, 1, step.hour, step.minute, step.second, 0});
    Run(Task(1), {42});
    FView->FillGrid();
    EXPECT_EQ(text(step.everyMinute[0], step.everyMinute[1]), FGrid->Cells(TTaskListView::tcNextRun, 2)) << step.why;
    EXPECT_EQ(text(step.hourly[0], step.hourly[1]), FGrid->Cells(TTaskListView::tcNextRun, 1)) << step.why;
    EXPECT_EQ(FSystem.DateTimeText(FSystem.now), FGrid->Cells(3, 2)) << step.why;
  }
}

TEST_F(TaskListViewTest, AScheduleWithoutTasksShowsTheHeaderRowAndNoTask) {
  Load(ScheduleXml({{"one", "one.exe"}}));
  Load(ScheduleXml({}));
  EXPECT_EQ(1, FGrid->RowCount());
  EXPECT_EQ(TaskTextOfWide(L"タスク名"), FGrid->Cells(1, 0));
  EXPECT_EQ(nullptr, FView->GetSelectedTask());
  EXPECT_TRUE(FGrid->Visible());
}

TEST_F(TaskListViewTest, AUsersSortSurvivesUpdatesAndAReloadBringsBackTheFilesOrder) {
  const std::string xml = ScheduleXml({{"b", "b.exe"}, {"c", "c.exe"}, {"a", "a.exe"}});
  Load(xml);
  const RECT header = FGrid->CellRect(1, 0);
  // One click in the middle of the name header sorts by name in descending order: the file's b, c,
  // a becomes c, b, a.
  Click(FGrid->Handle(), (header.left + header.right) / 2, (header.top + header.bottom) / 2);
  ASSERT_EQ((std::vector<std::string>{"c", "b", "a"}), Column(1));

  // The indexes follow the file, so Task(2) is a and Task(0) is b. Their counts must appear in
  // rows 3 and 2, where the sort has put them.
  Run(Task(2), {42, 42});
  Run(Task(0), {2});
  FView->FillGrid();
  EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), Column(1));
  EXPECT_EQ((std::vector<std::string>{"0:0/0", "1:0/1", "0:2/2"}), Column(2));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Task(i).Name(), FGrid->Cells(1, RowOf(Task(i))));
  FGrid->SetRow(3);
  EXPECT_EQ(&Task(2), FView->GetSelectedTask());
  const TRendering picture(FGrid->Handle());
  EXPECT_LT(0, PixelsOf(picture, FGrid->CellRect(TTaskListView::tcCommand, 2), kRed)) << "b's row moved with b";
  EXPECT_LT(0, PixelsOf(picture, FGrid->CellRect(TTaskListView::tcCommand, 3), kBlue)) << "a's row moved with a";

  Load(xml);
  EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), Column(1));
  EXPECT_EQ((std::vector<std::string>{"0:0/0", "0:0/0", "0:0/0"}), Column(2));
  EXPECT_EQ((std::vector<std::string>{"", "", ""}), Column(3));
}

// The manager's own reload fails while the scheduler runs: the tasks the rows
// point to are freed and no message says so.
TEST_F(TaskListViewTest, AfterAFailedReloadNoRowCarriesATask) {
  Load(ScheduleXml({{"first", "first.exe"}, {"second", "second.exe"}}));
  Run(Task(0), {2});
  FView->FillGrid();
  FGrid->SetRow(1);
  const std::vector<std::string> names = Column(1);
  const std::vector<std::string> counts = Column(2);

  FSystem.schedule = "<other/>";
  FSystem.scheduleTime += 1;
  EXPECT_THROW(FManager.SetFileName(TScriptedSystem::kSchedulePath), Exception);
  // Asserted, because the checks below mean something only once the old tasks are gone.
  ASSERT_TRUE(FManager.Tasks().empty());

  // With no tasks to read, the fill has to leave the old texts standing and detach the rows from
  // the freed objects: neither the selection nor a row colour may come from them any more.
  FView->FillGrid();
  EXPECT_EQ(names, Column(1));
  EXPECT_EQ(counts, Column(2));
  EXPECT_TRUE(FGrid->Visible());
  EXPECT_EQ(nullptr, FView->GetSelectedTask());
  const TRendering picture(FGrid->Handle());
  EXPECT_EQ(0, PixelsOf(picture, FGrid->CellRect(TTaskListView::tcCommand, 1), kRed)) << "drawn in the default colours";

  // A successful reading brings the rows back.
  Load(ScheduleXml({{"third", "third.exe"}}));
  EXPECT_EQ(&Task(0), FView->GetSelectedTask());
  EXPECT_EQ((std::vector<std::string>{"third"}), Column(1));
}

TEST_F(TaskListViewTest, AFailingFillLeavesTheGridShown) {
  Load(ScheduleXml({{"first", "first.exe"}}));
  // The launch gives the row a last-run time, whose formatting then throws during the fill. The
  // exception has to reach the caller, yet the grid must not stay hidden.
  Run(Task(0), {42});
  FSystem.dateTextFails = true;
  EXPECT_THROW(FView->FillGrid(), std::runtime_error);
  EXPECT_TRUE(FGrid->Visible());
}

// DrawCellText on a picture of its own: a grey page, a white brush, black text.
class CellTextTest : public ::testing::Test {
 protected:
  // The cell, 60 by 18 pixels, lies well inside the page, so anything that spills over lands on
  // grey. Page, brush and text differ in colour, which tells who painted a pixel.
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 40;
  static constexpr COLORREF kPage = RGB(128, 128, 128);
  static constexpr COLORREF kBrush = RGB(255, 255, 255);
  static constexpr RECT kCell{50, 10, 110, 28};

  void SetUp() override { FCanvas.Attach(FMeasureDC.Handle()); }
  void TearDown() override { FCanvas.Detach(); }

  TRendering Draw(const std::string& text, std::uint8_t alignment) {
    return TRendering(kWidth, kHeight, [&](HDC dc) {
      // For this callback the canvas draws on the picture's DC. The brush is set after the page
      // fill, so that it is the current one when DrawCellText fills the cell.
      const TCanvasAttachment attached(FCanvas, dc);
      FCanvas.FillSolid({0, 0, kWidth, kHeight}, kPage);
      FCanvas.SetBrushColor(kBrush);
      FCanvas.SetFontColor(RGB(0, 0, 0));
      TTaskListView::DrawCellText(FCanvas, kCell, text, alignment);
    });
  }

  // The first and last columns that hold text pixels, if any do.
  static std::optional<std::pair<int, int>> InkColumns(const TRendering& picture) {
    // Anything that is neither page nor brush counts as ink, blended edges included. The whole
    // picture is searched, so text outside the cell is found too. Both columns are inclusive.
    std::optional<std::pair<int, int>> ink;
    for (int x = 0; x < kWidth; ++x) {
      for (int y = 0; y < kHeight; ++y) {
        const COLORREF color = picture.Pixel(x, y);
        if (color == kPage || color == kBrush) continue;
        if (!ink) ink.emplace(x, x);
        ink->second = x;
      }
    }
    return ink;
  }

  // Measures texts between drawings.
  TMemoryDC FMeasureDC;
  TCanvas FCanvas;
};

struct TAlignCase {
  const char* name;
  std::uint8_t alignment;
  const char* text;
};

void PrintTo(const TAlignCase& c, std::ostream* os) { *os << c.name; }

class CellTextAlignTest : public CellTextTest, public ::testing::WithParamInterface<TAlignCase> {};

TEST_P(CellTextAlignTest, PlacesTheTextAndCutsItAtTheCell) {
  const TAlignCase& c = GetParam();
  const TRendering picture = Draw(c.text, c.alignment);

  // The cell is filled with the brush, nothing outside it is touched.
  EXPECT_EQ(kBrush, picture.Pixel(kCell.left, kCell.top));
  EXPECT_EQ(kBrush, picture.Pixel(kCell.right - 1, kCell.bottom - 1));
  EXPECT_EQ(kPage, picture.Pixel(kCell.left - 1, kCell.top));
  EXPECT_EQ(kPage, picture.Pixel(kCell.right, kCell.bottom - 1));
  const auto ink = InkColumns(picture);
  ASSERT_TRUE(ink.has_value());
  EXPECT_GE(ink->first, kCell.left);
  EXPECT_LT(ink->second, kCell.right);

  const int width = FCanvas.TextWidth(c.text);
  const int margin = FCanvas.TextWidth("X") / 2;
  // Where the text's box starts; glyphs sit a pixel or two inside it.
  int start = kCell.left + margin;
  // With a text 20 wide and a margin of 3, left starts at 53, right at 110 - 20 - 3 = 87 and
  // centre at 50 + (60 - 20) / 2 = 70.
  if (c.alignment == caRight) start = kCell.right - width - margin;
  if (c.alignment == caCentre) start = kCell.left + (kCell.right - kCell.left - width) / 2;
  const int end = start + width;
  // A text wider than the cell is cut, so its box is limited to the cell first: right-aligned, 200
  // wide and with a margin of 3, it would start at -93, but its ink begins near 50.
  EXPECT_NEAR(std::max<int>(start, kCell.left), ink->first, 2);
  // ink->second is the last column with ink, while end is the first one after the text, hence the
  // + 1.
  EXPECT_NEAR(std::min<int>(end, kCell.right), ink->second + 1, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, CellTextAlignTest,
    ::testing::Values(TAlignCase{"Left", caLeft, "abc"}, TAlignCase{"Right", caRight, "1,234"},
                    TAlignCase{"Centre", caCentre, "12:00"},
                    TAlignCase{"WideLeftIsCutOnTheRight", caLeft, "C:\\Program Files\\Tools\\backup.exe"},
                    TAlignCase{"WideRightIsCutOnTheLeft", caRight, "123,456,789:123,456,789/246,913,578"}),
    [](const ::testing::TestParamInfo<TAlignCase>& info) { return std::string(info.param.name); });

TEST_F(CellTextTest, AnEmptyTextDrawsNothing) {
  // With no text even the background is left alone: the pixel stays grey instead of turning white.
  const TRendering picture = Draw("", caCentre);
  EXPECT_EQ(kPage, picture.Pixel(kCell.left + 5, kCell.top + 5));
}

}  // namespace

}  // namespace zarn::uitest
