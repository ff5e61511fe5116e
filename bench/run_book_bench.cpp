// The book of runs in progress with 1,000 runs: their ends all in the same
// second (goal: all recorded in under 100 ms), what a check asks of it for
// 10,000 tasks, and its memory per followed run (goal: under 1 KiB).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "engine/format.h"
#include "engine/runs/run_book.h"

namespace {

using namespace zarn;

constexpr int kRuns = 1000;
constexpr int kTasks = 10000;
const TDateTime kStart = EncodeDateTime({2024, 5, 1, 12, 0, 0, 0});

// Names longer than a short string holds in place, as real names are.
std::string TaskName(int i) { return Format("nightly backup of D:\\data %05d", i); }

// Every other run with a time limit, so the deadlines are kept too.
void FillBook(RunBook& book, const std::vector<std::string>& names) {
  for (int i = 0; i < kRuns; ++i) {
    book.Add(names[static_cast<std::size_t>(i)], static_cast<TRunId>(i + 1),
             kStart + i * 1e-6, i % 2 == 0 ? std::optional<std::int32_t>(60) : std::nullopt);
  }
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(TaskName(i));
  return names;
}

// Each end as the manager will record it: the record, then the deadline
// its timer aims at next.
void BM_EndThousandRunsInTheSameSecond(benchmark::State& state) {
  const std::vector<std::string> names = Names(kRuns);
  const TDateTime end = EncodeDateTime({2024, 5, 1, 12, 30, 0, 0});
  for (auto _ : state) {
    state.PauseTiming();
    RunBook book;
    FillBook(book, names);
    state.ResumeTiming();
    for (int i = 0; i < kRuns; ++i) {
      benchmark::DoNotOptimize(book.End(static_cast<TRunId>(i + 1), 0, end));
      benchmark::DoNotOptimize(book.NextDeadline());
    }
    state.PauseTiming();
    if (book.RunCount() != 0) state.SkipWithError("runs left in the book");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EndThousandRunsInTheSameSecond)->Unit(benchmark::kMillisecond);

// A check of 10,000 due tasks asks each whether it has a run in progress.
void BM_CheckAsksTenThousandTasksWithThousandRuns(benchmark::State& state) {
  const std::vector<std::string> names = Names(kTasks);
  RunBook book;
  FillBook(book, names);
  for (auto _ : state) {
    int running = 0;
    for (const std::string& name : names) running += book.IsRunning(name) ? 1 : 0;
    benchmark::DoNotOptimize(running);
  }
}
BENCHMARK(BM_CheckAsksTenThousandTasksWithThousandRuns)->Unit(benchmark::kMicrosecond);

// The heap the book takes for 1,000 runs of as many tasks (names of 31
// bytes, half with a time limit), per run.
void BM_BytesPerFollowedRun(benchmark::State& state) {
  const std::vector<std::string> names = Names(kRuns);
  double bytesPerRun = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    {
      RunBook book;
      FillBook(book, names);
      bytesPerRun = static_cast<double>(mallinfo2().uordblks - before) / kRuns;
    }
  }
  state.counters["bytes_per_run"] = bytesPerRun;
}
BENCHMARK(BM_BytesPerFollowedRun)->Iterations(1);

}  // namespace
