#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/zarn_manage.h"
#include "fakes/fake_system.h"
#include "fakes/schedule_file.h"

namespace zarn {
namespace {

// 10,000 tasks, none of them due, checked once after a start and then once
// per iteration, each time after the system slept `sleepMs`.
void CheckTenThousandTasksNoneDue(benchmark::State& state, std::int64_t sleepMs) {
  testing::FakeSystem system;
  std::vector<testing::TaskSpec> tasks;
  for (int i = 0; i < 10000; ++i) {
    // Any minute and hour, but never in May: every field is looked at.
    tasks.push_back({"task" + std::to_string(i), "run.bat", "*", "*", "1-31", "1-4,6-12", "*"});
  }
  system.PutFile("C:\\zarntab.xml", testing::ScheduleXml(tasks), 1.0);
  TZarnManage manager(system);
  manager.SetFileName("C:\\zarntab.xml");
  system.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, 5, 0}));
  manager.CheckTasks();  // the first check after a start
  for (auto _ : state) {
    system.Sleep(sleepMs);
    manager.CheckTasks();
  }
  if (!system.launches.empty()) state.SkipWithError("a task was due");
}

// One check of 10,000 tasks of which none is due: the cost the scheduler pays
// every minute.
void BM_CheckTasksNoneDue(benchmark::State& state) {
  CheckTenThousandTasksNoneDue(state, 60000);
}
BENCHMARK(BM_CheckTasksNoneDue)->Unit(benchmark::kMicrosecond);

// The same 10,000 tasks after the system slept three hours: the 180 minutes
// are checked as one, each task asked about each of them.
void BM_CheckThreeHoursAsOneNoneDue(benchmark::State& state) {
  CheckTenThousandTasksNoneDue(state, 3 * kMsPerHour);
}
BENCHMARK(BM_CheckThreeHoursAsOneNoneDue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zarn
