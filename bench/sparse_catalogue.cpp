// Recounting a catalogue that is one damaged line of hundreds of megabytes
// (a sparse file reads as NUL bytes): time, and peak memory that must not
// grow with the line.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "catalogue/status.h"
#include "dos/dos.h"

namespace {

std::string Quote(const std::string& text) { return "\"" + text + "\"\r\n"; }

std::filesystem::path MakeSparseCatalogue(int64_t megabytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pictdex-bench-XXXXXX").string();
  std::filesystem::path folder = mkdtemp(pattern.data());
  // The temporary stream creates GIF.CAT empty and closes it at the end of this statement, so the
  // resize below works on a closed file.
  std::ofstream(folder / "GIF.CAT", std::ios::binary);
  // Extends the empty file to megabytes << 20 bytes, e.g. 64 gives 67,108,864, with no line break
  // anywhere, so the whole catalogue reads as one line of zero bytes.
  std::filesystem::resize_file(folder / "GIF.CAT", static_cast<uintmax_t>(megabytes) << 20);
  std::ofstream(folder / "GIF.VOL", std::ios::binary) << Quote(catalogue::HeaderLine());
  std::ofstream(folder / "GIF.CFG", std::ios::binary)
      << Quote("A:") << Quote("") << Quote("") << Quote("") << Quote("*.GIF");
  return folder;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_RecountSparseCatalogue(benchmark::State& state) {
  std::filesystem::path folder = MakeSparseCatalogue(state.range(0));
  dos::Dos dos(folder);
  catalogue::CatalogueFiles files(dos);
  context::CatalogueStatus status;
  context::Settings settings;
  // Taken after the folder and views exist, so peak_growth_MB counts only what the recounts push
  // the peak up by.
  const long before = PeakKilobytes();
  for (auto _ : state) {
    catalogue::ComputeStatus(0, files, status, settings);
    benchmark::DoNotOptimize(status.FileCount);
  }
  state.counters["files"] = static_cast<double>(status.FileCount);
  state.counters["peak_growth_MB"] = static_cast<double>(PeakKilobytes() - before) / 1024.0;
  // Each pass reads the whole file once: range(0) megabytes, shifted by 20 into bytes.
  state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
  std::filesystem::remove_all(folder);
}
// One pass per size, up to 4096 MB, since a single recount of a line that long already takes long
// enough to time.
BENCHMARK(BM_RecountSparseCatalogue)->Arg(64)->Arg(600)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
