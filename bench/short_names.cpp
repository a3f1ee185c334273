// Short names for a whole folder: camera and phone exports share their first
// eight characters, so every one of them needs a numbered tail.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/names.h"

namespace {

// IMG_20240101_000000.jpg ... one picture a second from New Year.
std::vector<std::string> CameraExport(int64_t count) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  char buf[64];
  for (int64_t i = 0; i < count; ++i) {
    std::snprintf(buf, sizeof buf, "IMG_202401%02lld_%02lld%02lld%02lld.jpg",
                  static_cast<long long>(1 + i / 86400), static_cast<long long>(i / 3600 % 24),
                  static_cast<long long>(i / 60 % 60), static_cast<long long>(i % 60));
    names.emplace_back(buf);
  }
  return names;
}

void BM_ShortNamesCameraExport(benchmark::State& state) {
  const std::vector<std::string> names = CameraExport(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(dos::ShortNames(names));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShortNamesCameraExport)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The listing a start-up makes of a catalogue folder that holds a camera's
// export beside the catalogue.
void BM_ListCameraFolder(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pictdex-bench-XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(pattern.data());
  for (const std::string& name : CameraExport(state.range(0))) std::ofstream(folder / name) << "x";
  dos::Dos dos(folder);
  for (auto _ : state) dos.RunCommand("DIR > TEMP.DIR");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ListCameraFolder)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
