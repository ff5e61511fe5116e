// What the task dialog recomputes on every keystroke: the words, the next
// five runs and the warnings of one task's fields. The goal is under 1 ms.
// The runs follow the local clock of a zone with daylight saving; the zone's
// changes are kept between keystrokes, as the dialog keeps its LocalZone.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/words/schedule_preview.h"
#include "native/local_offset.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/task_fields.h"

namespace {

using namespace zarn;

using testing::Fields;
using testing::TextsOf;

const Fields kSchedules[] = {
    {"*", "*", "*", "*", "*"},
    {"0,30", "9-17", "*", "*", "1-5"},
    {"0", "12", "13", "*", "5"},               // the search walks months to a Friday 13th
    {"0", "0", "29", "2", "1"},                // a leap day on a Monday: decades apart
    {"*/5", "0-23/2", "L", "JAN", "MON-FRI"},  // a warning per field, never
    {"0", "0", "30", "2", "*"},                // never: the date does not exist
};

constexpr CalendarMinute kFrom{2024, 5, 1, 12, 0};


void BM_SchedulePreviewOneKeystroke(benchmark::State& state) {
  const ScopedTimeZone timeZone("America/New_York");
  testing::FakeSystem system;
  system.utcOffset = HostUtcOffsetMinutes;
  LocalZone zone(system);
  const Fields& fields = kSchedules[state.range(0)];
  const TTaskTexts texts = TextsOf(fields);
  for (auto _ : state) benchmark::DoNotOptimize(PreviewSchedule(texts, kFrom, zone));
  state.SetLabel(fields.minute + " " + fields.hour + " " + fields.dayOfMonth + " " + fields.month +
                 " " + fields.dayOfWeek);
}
BENCHMARK(BM_SchedulePreviewOneKeystroke)
    ->DenseRange(0, std::size(kSchedules) - 1)
    ->Unit(benchmark::kMicrosecond);

// The first keystroke, whose zone has yet to read the clock's changes of the
// years it searches.
void BM_SchedulePreviewWithAFreshZone(benchmark::State& state) {
  const ScopedTimeZone timeZone("America/New_York");
  testing::FakeSystem system;
  system.utcOffset = HostUtcOffsetMinutes;
  const TTaskTexts texts = TextsOf(kSchedules[1]);
  for (auto _ : state) {
    LocalZone zone(system);
    benchmark::DoNotOptimize(PreviewSchedule(texts, kFrom, zone));
  }
}
BENCHMARK(BM_SchedulePreviewWithAFreshZone)->Unit(benchmark::kMicrosecond);

}  // namespace
