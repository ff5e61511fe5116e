// ParseField over typical field texts, and IsDue for a task of typical fields
// at the info level (no log line) and at the debug level (a trace line per
// check, written to the fake's in-memory log).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/fields/field_parser.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"

namespace {

using namespace zarn;

// The benchmark below picks a text by its index, so the range 0 to 7 it registers must grow or
// shrink with this list. "50-70" and "0-2147483647" run past 59, the upper limit handed to
// ParseField.
const char* const kMinuteTexts[] = {"*", "0", "0,15,30,45", "1-5", "50-70", " 0,30 ",
                                    "0-2147483647", "*/5"};

void BM_ParseFieldMinute(benchmark::State& state) {
  const std::string text = kMinuteTexts[state.range(0)];
  std::array<std::uint8_t, 60> slots{};
  for (auto _ : state) {
    ParseField(text, slots, 0, 59);
    benchmark::DoNotOptimize(slots.data());
    // Makes the compiler assume the slots are read here; otherwise it could drop writes that the
    // next pass repeats.
    benchmark::ClobberMemory();
  }
  state.SetLabel(text);
}
BENCHMARK(BM_ParseFieldMinute)->DenseRange(0, 7);

void BM_ParseFieldLongList(benchmark::State& state) {
  std::string text;
  // The remainder keeps each number within 0 to 59 however long the list is, and the closing 59
  // follows the last comma. For a range of 8 the text is "0,1,2,3,4,5,6,7,59", 18 bytes.
  for (int i = 0; i < state.range(0); ++i) text += std::to_string(i % 60) + ",";
  text += "59";
  std::array<std::uint8_t, 60> slots{};
  for (auto _ : state) {
    ParseField(text, slots, 0, 59);
    benchmark::DoNotOptimize(slots.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseFieldLongList)->Range(8, 8 << 10);

void BM_SetAllFiveFields(benchmark::State& state) {
  testing::FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  TCronTask task(manager);
  for (auto _ : state) {
    // One task takes the same five texts on each pass, so creating the manager and the task stays
    // outside the measurement.
    task.SetMinute("0");
    task.SetHour("9-17");
    task.SetDayOfMonth("*");
    task.SetMonth("*");
    task.SetDayOfWeek("1-5");
  }
}
BENCHMARK(BM_SetAllFiveFields);

void BM_IsDue(benchmark::State& state) {
  testing::FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  manager.SetLogLevel(state.range(0) ? llDebug : llInfo);
  TCronTask task(manager);
  task.SetName("backup");
  task.SetMinute("0,30");
  task.SetHour("9-17");
  task.SetDayOfMonth("*");
  task.SetMonth("*");
  task.SetDayOfWeek("1-5");
  // A Wednesday at 9:30 meets all five fields set above, so no field rules the moment out.
  const TDateTime moment = EncodeDateTime({2024, 5, 1, 9, 30, 0, 0});
  for (auto _ : state) {
    benchmark::DoNotOptimize(task.IsDue(moment));
    if (state.range(0)) {
      // Clearing happens off the clock, so the debug figure covers the check and its trace line
      // but not the emptying.
      state.PauseTiming();
      system.files.clear();  // keep the in-memory log from growing
      state.ResumeTiming();
    }
  }
  state.SetLabel(state.range(0) ? "debug (trace line)" : "info");
}
BENCHMARK(BM_IsDue)->Arg(0)->Arg(1);

}  // namespace
