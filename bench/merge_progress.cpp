// The merge's SORT of a whole catalogue with nobody watching (the command
// line, a recovery) and with the read-volume screen's progress hook, which
// counts the lines written; both in the same run, so the ratio is this
// machine's. The hook here does what the screen's does apart from drawing,
// which happens at most ten times a second.
//
//   bench_merge_progress [--benchmark_min_time=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos.h"

namespace {
namespace fs = std::filesystem;

constexpr int kLines = 1000000;

// A sorted catalogue of kLines lines in a folder of its own.
struct Catalogue {
  fs::path folder;
  Catalogue() {
    folder = fs::temp_directory_path() / ("pictdex-bench-progress-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string text;
    text.reserve(static_cast<size_t>(kLines) * 31);
    char line[40];
    for (int i = 0; i < kLines; ++i) {
      std::snprintf(line, sizeof line, "\"F%07d   12k  OLDVOL     \"\r\n", i);
      text += line;
    }
    std::ofstream(folder / "GIF.CAT", std::ios::binary) << text;
  }
  ~Catalogue() { fs::remove_all(folder); }
};

Catalogue& Shared() {
  static Catalogue catalogue;
  return catalogue;
}

void Merge(benchmark::State& state, bool watched) {
  dos::Dos dos(Shared().folder);
  uint64_t heard = 0;
  if (watched) dos.SetProgressHook([&](dos::Work, uint64_t done) { heard = done; });
  for (auto _ : state) {
    dos.RunCommand("SORT < GIF.CAT > T.CAT");
    dos.Delete("T.CAT");
  }
  state.counters["lines"] = kLines;
  if (watched && heard != static_cast<uint64_t>(kLines)) state.SkipWithError("the hook missed lines");
}

void BM_MergeUnwatched(benchmark::State& state) { Merge(state, false); }
void BM_MergeWatched(benchmark::State& state) { Merge(state, true); }

BENCHMARK(BM_MergeUnwatched)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MergeWatched)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
