#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scheduler/cron_task.h"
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

// The same tasks, each skipped while it still runs, so that a due one
// would ask the book of runs.
std::string NoneDueInMaySkipping() {
  std::string schedule = NoneDueInMay();
  const std::string command = "</command>";
  for (std::size_t at = schedule.find(command); at != std::string::npos;
       at = schedule.find(command, at)) {
    at += command.size();
    schedule.insert(at, "<ifrunning>skip</ifrunning>");
  }
  return schedule;
}

// The scheduler running the tasks, checked once after its start at noon on
// 1 May 2024, with the first `running` tasks' runs in progress.
class RunningScheduler {
 public:
  explicit RunningScheduler(const std::string& schedule, int running = 0) {
    FSystem.PutFile("C:\\zarntab.xml", schedule, 1.0);
    FManager.SetFileName("C:\\zarntab.xml");
    FSystem.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, 5, 0}));
    for (int i = 0; i < running; ++i)
      FManager.ExecuteByHand(*FManager.Tasks()[static_cast<std::size_t>(i)]);
    FLaunchesBefore = FSystem.launches.size();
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
  bool Launched() const { return FSystem.launches.size() != FLaunchesBefore; }
  std::size_t RunsInProgress() const { return FManager.Runs().RunCount(); }
  testing::FakeSystem& System() { return FSystem; }

 private:
  std::size_t FLaunchesBefore = 0;
  testing::FakeSystem FSystem;
  IdlePtr<TZarnManage> FOwnedManager = MakeIdlePtr<TZarnManage>(FSystem);
  TZarnManage& FManager = *FOwnedManager;
};

// Checks once per iteration, each time after the system slept `sleepMs`; a
// run that would leave May starts again from 1 May, off the clock.
void CheckTenThousandTasksNoneDue(benchmark::State& state, std::int64_t sleepMs,
                                  const std::string& schedule = NoneDueInMay(), int running = 0) {
  auto scheduler = std::make_unique<RunningScheduler>(schedule, running);
  bool launched = false;
  for (auto _ : state) {
    if (!scheduler->InMayAfter(sleepMs)) {
      state.PauseTiming();
      launched = launched || scheduler->Launched();
      scheduler = std::make_unique<RunningScheduler>(schedule, running);
      state.ResumeTiming();
    }
    scheduler->CheckAfter(sleepMs);
  }
  if (launched || scheduler->Launched()) state.SkipWithError("a task was due");
  if (scheduler->RunsInProgress() != static_cast<std::size_t>(running))
    state.SkipWithError("a run ended");
}

// One check of 10,000 tasks of which none is due: the cost the scheduler pays
// every minute.
void BM_CheckTasksNoneDue(benchmark::State& state) { CheckTenThousandTasksNoneDue(state, 60000); }
BENCHMARK(BM_CheckTasksNoneDue)->Unit(benchmark::kMicrosecond);

// The same check with 1,000 of the tasks' runs in progress (goal: within
// 10 % of none): a check asks the book of runs only for due tasks.
void BM_CheckTasksNoneDueThousandRunning(benchmark::State& state) {
  CheckTenThousandTasksNoneDue(state, 60000, NoneDueInMaySkipping(), 1000);
}
BENCHMARK(BM_CheckTasksNoneDueThousandRunning)->Unit(benchmark::kMicrosecond);

// 1,000 runs of 10,000 tasks ending in the same second, each recorded
// through the manager as the watcher tells it (goal: under 100 ms in all):
// the book, the task's result, the end line, the window's message.
void BM_ThousandEndsThroughTheManager(benchmark::State& state) {
  const std::string schedule = NoneDueInMaySkipping();
  for (auto _ : state) {
    state.PauseTiming();
    auto scheduler = std::make_unique<RunningScheduler>(schedule, 1000);
    testing::FakeRuns& runs = scheduler->System().runs;
    std::vector<TRunId> ids;
    for (const testing::FakeRun& run : runs.started) ids.push_back(run.id);
    scheduler->System().Sleep(kMsPerSecond / 2);
    state.ResumeTiming();
    for (const TRunId id : ids) runs.End(id, 0);
    state.PauseTiming();
    if (scheduler->RunsInProgress() != 0) state.SkipWithError("an end was not recorded");
    scheduler.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ThousandEndsThroughTheManager)->Unit(benchmark::kMillisecond);

// The same 10,000 tasks after the system slept three hours: the 180 minutes
// are checked as one, each task asked about each of them.
void BM_CheckThreeHoursAsOneNoneDue(benchmark::State& state) {
  CheckTenThousandTasksNoneDue(state, 3 * kMsPerHour);
}
BENCHMARK(BM_CheckThreeHoursAsOneNoneDue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zarn
