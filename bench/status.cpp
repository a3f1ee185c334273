// Recounting the catalogue at start-up and after every change: time and peak
// memory for catalogues of 10k, 100k and 1M lines.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "catalogue/status.h"
#include "dos/dos.h"

namespace {

// Quotes a line and ends it with CR LF, as each catalogue, volume and settings line is stored.
std::string Quote(const std::string& text) { return "\"" + text + "\"\r\n"; }

// A catalogue folder of `lines` catalogue lines spread over volumes of 500 files.
std::filesystem::path MakeCatalogue(int64_t lines) {
  // mkdtemp fills in the XXXXXX in place, so the buffer must be a writable copy; its result names
  // the new folder.
  std::string pattern = (std::filesystem::temp_directory_path() / "pictdex-bench-XXXXXX").string();
  std::filesystem::path folder = mkdtemp(pattern.data());
  std::ofstream cat(folder / "GIF.CAT", std::ios::binary);
  std::ofstream vol(folder / "GIF.VOL", std::ios::binary);
  vol << Quote(catalogue::HeaderLine());
  // Line i belongs to volume "V" + i / 500, and that volume's line goes into GIF.VOL on its first
  // file: i = 0 writes V0, i = 500 writes V1, so 1M lines make 2000 volumes.
  for (int64_t i = 0; i < lines; ++i) {
    std::string volume = "V" + std::to_string(i / 500);
    if (i % 500 == 0) vol << Quote(catalogue::VolumeLine(volume, 9999, 500));
    // Names repeat only past 1M lines because of i % 1000000; sizes cycle through 0, 1000, ...
    // 999000.
    cat << Quote(catalogue::CatalogueLine("P" + std::to_string(i % 1000000), 1000 * (i % 1000), volume));
  }
  // Five quoted settings lines, the same shape start-up reads; here the fourth is "27 15".
  std::ofstream(folder / "GIF.CFG", std::ios::binary)
      << Quote("A:") << Quote("") << Quote("") << Quote("27 15") << Quote("*.GIF");
  return folder;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_ComputeStatus(benchmark::State& state) {
  std::filesystem::path folder = MakeCatalogue(state.range(0));
  dos::Dos dos(folder);
  catalogue::CatalogueFiles files(dos);
  context::CatalogueStatus status;
  context::Settings settings;
  // Read after the catalogue is built, so the growth below excludes the cost of making it.
  long before = PeakKilobytes();
  for (auto _ : state) {
    catalogue::ComputeStatus(0, files, status, settings);
    // Keeps the recount's result observable so the loop body is not dropped.
    benchmark::DoNotOptimize(status.SizeTotal);
  }
  state.counters["files"] = static_cast<double>(status.FileCount);
  state.counters["peak_rss_MB"] = PeakKilobytes() / 1024.0;
  // ru_maxrss is a high-water mark, so zero growth means no recount needed more memory than setup
  // already used.
  state.counters["peak_growth_kB"] = static_cast<double>(PeakKilobytes() - before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ComputeStatus)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
