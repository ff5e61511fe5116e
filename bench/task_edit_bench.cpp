// Saving one edited task into a schedule of 10,000 tasks on real files:
// the check that the file is unchanged, the splice, the reading of the new
// bytes in memory, the replacement (written beside, flushed, renamed) and the
// reading again that follows, with its real log file. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/scratch_system.h"
#include "engine/saving/task_edit.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"

namespace {

using namespace zarn;
using zarn::bench::GeneratedSchedule;
using zarn::bench::kTaskCount;
using zarn::bench::ScratchSystem;

void BM_SaveOneTaskOfTenThousand(benchmark::State& state) {
  ScratchSystem system;
  const std::string path = system.directory() + "/zarntab.xml";
  {
    std::ofstream file(path, std::ios::binary);
    file << GeneratedSchedule(system.directory() + "/log");
  }
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  manager.SetFileName(path);
  const std::size_t middle = kTaskCount / 2;
  TTaskEdit edit{TaskEditKind::ekChange, middle, manager.Tasks()[middle]->Texts()};
  int round = 0;
  for (auto _ : state) {
    edit.texts.minute = std::to_string(round++ % 60);
    if (!manager.SaveTaskEdit(edit) || manager.Tasks().size() != kTaskCount) {
      state.SkipWithError("not saved");
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveOneTaskOfTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace
