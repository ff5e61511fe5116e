// The search for next runs as the checker does it for a whole schedule file:
// the next 10 runs of each of 10,000 tasks of everyday fields, and the verdict
// for tasks that can never be due. The runs follow the local clock of a zone
// with daylight saving, whose changes are read once, as the checker does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/calendar/next_run.h"
#include "engine/fields/field_diagnosis.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"
#include "engine/scheduler/zarn_manage.h"
#include "native/local_offset.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/task_fields.h"

namespace {

using namespace zarn;

using testing::Fields;

// Everyday schedules, from every minute to once in four years.
const Fields kEveryday[] = {
    {"0", "9-17", "*", "*", "1-5"},
    {"0,15,30,45", "*", "*", "*", "*"},
    {"30", "2", "1", "*", "*"},
    {"0", "0", "1", "1,4,7,10", "*"},
    {"0", "12", "13", "*", "5"},
    {"0", "0", "29", "2", "*"},
    {"5", "23", "31", "*", "*"},
    {"*", "*", "*", "*", "*"},
    {"0", "8", "*", "*", "0,6"},
    {"45", "17", "28-31", "*", "*"},
    {"10,40", "6-22", "*", "3-11", "1-5"},
    {"0", "3", "15", "6", "*"},
};

constexpr CalendarMinute kFrom{2024, 5, 1, 12, 0};

class TaskSet {
 public:
  explicit TaskSet(const std::vector<Fields>& fields) {
    system_.utcOffset = HostUtcOffsetMinutes;
    for (const Fields& f : fields) {
      tasks_.push_back(std::make_unique<TCronTask>(manager_));
      TCronTask& task = *tasks_.back();
      testing::SetFields(task, f);
    }
  }
  const std::vector<std::unique_ptr<TCronTask>>& tasks() const { return tasks_; }
  LocalZone& zone() { return zone_; }

 private:
  ScopedTimeZone timeZone_{"America/New_York"};
  testing::FakeSystem system_;
  LocalZone zone_{system_};
  IdlePtr<TZarnManage> ownedManager_ = MakeIdlePtr<TZarnManage>(system_);
  TZarnManage& manager_ = *ownedManager_;
  std::vector<std::unique_ptr<TCronTask>> tasks_;
};

// What the checker does for one task: the verdict, then the runs.
std::size_t Check(const TCronTask& task, std::size_t count, LocalZone& zone) {
  if (!NeverDueReasons(task).empty()) return 0;
  return NextRuns(task.Slots(), kFrom, count, zone).size();
}

void BM_NextRunTenRunsOfTenThousandTasks(benchmark::State& state) {
  std::vector<Fields> fields;
  for (int i = 0; i < 10000; ++i) fields.push_back(kEveryday[i % std::size(kEveryday)]);
  TaskSet set(fields);
  std::size_t runs = 0;
  for (auto _ : state) {
    runs = 0;
    for (const auto& task : set.tasks()) runs += Check(*task, 10, set.zone());
    benchmark::DoNotOptimize(runs);
  }
  if (runs != 100000) state.SkipWithError("a task found fewer than 10 runs");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_NextRunTenRunsOfTenThousandTasks)->Unit(benchmark::kMillisecond);

// Tasks that can never be due: a day that no given month has, a field that
// sets no slot.
const Fields kNever[] = {
    {"0", "0", "31", "2,4", "*"},
    {"*/5", "*", "*", "*", "*"},
    {"0", "0", "30", "2", "1-5"},
};

void BM_NextRunNeverVerdict(benchmark::State& state) {
  TaskSet set({kNever[state.range(0)]});
  const TCronTask& task = *set.tasks().front();
  for (auto _ : state) benchmark::DoNotOptimize(Check(task, 10, set.zone()));
  state.SetLabel("day " + task.DayOfMonth() + " month " + task.Month() + " minute " +
                 task.Minute());
}
BENCHMARK(BM_NextRunNeverVerdict)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The search alone on a task that can never be due: it gives up after the
// 400-year cycle of the calendar.
void BM_NextRunSearchGivesUpAfterTheCycle(benchmark::State& state) {
  TaskSet set({kNever[state.range(0)]});
  const ScheduleSlots slots = set.tasks().front()->Slots();
  for (auto _ : state) benchmark::DoNotOptimize(NextRuns(slots, kFrom, 1, set.zone()));
}
BENCHMARK(BM_NextRunSearchGivesUpAfterTheCycle)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
