// Printing a catalogue of 1M lines to the file destination, beside one
// durable copy of GIF.CAT (written to a temporary, synced, renamed) in the
// same run: the job should cost a small multiple of copying the file, and
// its memory should not grow with the catalogue.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "catalogue/status.h"
#include "context/context.h"
#include "dos/printer.h"
#include "dos/sysio.h"
#include "kit/headless.h"
#include "output/print.h"

namespace {

std::string Quote(const std::string& text) { return "\"" + text + "\"\r\n"; }

std::filesystem::path MakeCatalogue(int64_t lines) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pictdex-bench-XXXXXX").string();
  std::filesystem::path folder = mkdtemp(pattern.data());
  std::ofstream cat(folder / "GIF.CAT", std::ios::binary);
  for (int64_t i = 0; i < lines; ++i)
    cat << Quote(catalogue::CatalogueLine("P" + std::to_string(i), 1000 * (i % 1000),
                                          "V" + std::to_string(i / 500)));
  std::ofstream(folder / "GIF.VOL", std::ios::binary) << Quote(catalogue::HeaderLine());
  std::ofstream(folder / "GIF.CFG", std::ios::binary) << Quote("A:") << Quote("") << Quote("") << Quote("")
                                                      << Quote("*.GIF");
  return folder;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A terminal where nobody presses a key: the job polls it before each row.
class NoKeys : public kit::Backend {
 public:
  void Present(const kit::VideoMemory&, const kit::CursorState&) override {}
  kit::Input Read(int) override { return {}; }
  void Beep() override {}
  void Shutdown() override {}
};

struct Catalogue {
  explicit Catalogue(int64_t lines) : folder(MakeCatalogue(lines)) {}
  ~Catalogue() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

void BM_PrintToFile(benchmark::State& state) {
  Catalogue cat(state.range(0));
  kit::FakeClock clock;
  NoKeys backend;
  kit::Kit kit(backend, clock);
  dos::Dos dos(cat.folder);
  context::ProgramState program;
  program.PageLines.assign(context::kPageLines, "");
  program.DateText = "Sat 12/12/26";
  program.status = {1, state.range(0), state.range(0) / 500, 0, "", "", " 499500.0 M", "", ""};
  context::Context ctx(kit, dos, program);
  ctx.SetPrinter(dos::FilePrinter(cat.folder / "LPT1.PRN"));
  // Counted once, as the start does: the job counts again only what changed.
  catalogue::CatalogueFiles files(dos);
  catalogue::ComputeStatus(0, files, program.status, program.settings);
  const long before = PeakKilobytes();
  for (auto _ : state) output::PrintJob(ctx);
  state.counters["printed_MB"] = std::filesystem::file_size(cat.folder / "LPT1.PRN") / 1e6;
  state.counters["peak_rss_MB"] = PeakKilobytes() / 1024.0;
  state.counters["peak_growth_kB"] = static_cast<double>(PeakKilobytes() - before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The yardstick: GIF.CAT copied once, durably, the way every replacement is made.
void BM_DurableCopyOfCatalogue(benchmark::State& state) {
  Catalogue cat(state.range(0));
  for (auto _ : state) {
    dos::Fd in(::open((cat.folder / "GIF.CAT").c_str(), O_RDONLY | O_CLOEXEC));
    dos::Replacement copy(cat.folder, cat.folder / "COPY.CAT");
    copy.CopyFrom(in.Get());
    copy.Commit();
  }
  state.counters["copied_MB"] = std::filesystem::file_size(cat.folder / "COPY.CAT") / 1e6;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_DurableCopyOfCatalogue)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintToFile)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
