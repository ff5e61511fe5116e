// The Linux code-page stand-in converts every text zarncheck reads and
// prints: the cost of one short text each way.
#include <benchmark/benchmark.h>

#include "native/cp932.h"

namespace {

void BM_Utf16ToCp932ShortText(benchmark::State& state) {
  const std::u16string text = u"C:\\ツール\\バックアップ.bat";
  for (auto _ : state) benchmark::DoNotOptimize(zarn::Utf16ToCp932(text));
}
BENCHMARK(BM_Utf16ToCp932ShortText);

void BM_Cp932ToUtf8ShortText(benchmark::State& state) {
  const std::string text = zarn::Utf16ToCp932(u"バックアップ\t2024-05-01 12:00");
  for (auto _ : state) benchmark::DoNotOptimize(zarn::Cp932ToUtf8(text));
}
BENCHMARK(BM_Cp932ToUtf8ShortText);

}  // namespace
