// Reading a schedule of 10,000 tasks end to end (file load, parse, decode,
// task creation, a real log file at the info level), and the XML parser alone
// over the same few megabytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/scratch_system.h"
#include "engine/file/schedule_text_decoding.h"
#include "engine/file/xml_pull_parser.h"
#include "engine/scheduler/zarn_manage.h"

namespace {

using namespace zarn;
using zarn::bench::GeneratedSchedule;
using zarn::bench::kTaskCount;
using zarn::bench::ScratchSystem;

void BM_ReadTenThousandTasks(benchmark::State& state) {
  ScratchSystem system;
  const std::string path = system.directory() + "/zarntab.xml";
  {
    std::ofstream file(path, std::ios::binary);
    file << GeneratedSchedule(system.directory() + "/log");
  }
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  for (auto _ : state) {
    manager.ParseFile(path);
    if (manager.Tasks().size() != kTaskCount) state.SkipWithError("tasks missing");
  }
  state.SetItemsProcessed(state.iterations() * kTaskCount);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadTenThousandTasks)->Unit(benchmark::kMillisecond);

template <typename Parser>
void ScanWholeDocument(benchmark::State& state) {
  ScratchSystem system;
  const std::string document = GeneratedSchedule("D:\\log");
  Parser parser(system);
  parser.SetNormalize(true);
  parser.LoadFromBuffer(document);
  for (auto _ : state) {
    parser.StartScan();
    std::size_t parts = 0;
    while (parser.Scan()) ++parts;
    benchmark::DoNotOptimize(parts);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.size()));
}

void BM_XmlParserAlone(benchmark::State& state) { ScanWholeDocument<TXmlParser>(state); }
BENCHMARK(BM_XmlParserAlone)->Unit(benchmark::kMillisecond);

// With the UTF-8 decoding of the schedule file's parser.
void BM_ZarntabParserAlone(benchmark::State& state) { ScanWholeDocument<TZarntabParser>(state); }
BENCHMARK(BM_ZarntabParserAlone)->Unit(benchmark::kMillisecond);

}  // namespace
