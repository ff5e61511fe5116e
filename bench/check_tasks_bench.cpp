#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/schedule_file.h"

namespace zarn {
namespace {

// 10,000 tasks, none of them due in May: any minute and hour, but never in
// May, so every field is looked at.
std::string NoneDueInMay() {
  std::vector<testing::TaskSpec> tasks;
  for (int i = 0; i < 10000; ++i) {
    tasks.push_back({"task" + std::to_string(i), "run.bat", "*", "*", "1-31", "1-4,6-12", "*"});
  }
  return testing::ScheduleXml(tasks);
}

// The scheduler running the tasks, checked once after its start at noon on
// 1 May 2024.
class RunningScheduler {
 public:
  explicit RunningScheduler(const std::string& schedule) {
    FSystem.PutFile("C:\\zarntab.xml", schedule, 1.0);
    FManager.SetFileName("C:\\zarntab.xml");
    FSystem.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, 5, 0}));
    FManager.CheckTasks();  // the first check after a start
  }
  // Whether the next check after `sleepMs` still falls in May.
  bool InMayAfter(std::int64_t sleepMs) {
    return DecodeDateTime(FSystem.Now() + FromMilliseconds(sleepMs)).month == 5;
  }
  void CheckAfter(std::int64_t sleepMs) {
    FSystem.Sleep(sleepMs);
    FManager.CheckTasks();
  }
  bool Launched() const { return !FSystem.launches.empty(); }

 private:
  testing::FakeSystem FSystem;
  IdlePtr<TZarnManage> FOwnedManager = MakeIdlePtr<TZarnManage>(FSystem);
  TZarnManage& FManager = *FOwnedManager;
};

// Checks once per iteration, each time after the system slept `sleepMs`; a
// run that would leave May starts again from 1 May, off the clock.
void CheckTenThousandTasksNoneDue(benchmark::State& state, std::int64_t sleepMs) {
  const std::string schedule = NoneDueInMay();
  auto scheduler = std::make_unique<RunningScheduler>(schedule);
  bool launched = false;
  for (auto _ : state) {
    if (!scheduler->InMayAfter(sleepMs)) {
      state.PauseTiming();
      launched = launched || scheduler->Launched();
      scheduler = std::make_unique<RunningScheduler>(schedule);
      state.ResumeTiming();
    }
    scheduler->CheckAfter(sleepMs);
  }
  if (launched || scheduler->Launched()) state.SkipWithError("a task was due");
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
