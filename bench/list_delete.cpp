// Deleting a volume of 200 files and opening the first page of the listing,
// for catalogues of 10k, 100k and 1M lines; beside them one durable copy of
// the catalogue file (dd conv=fsync), the floor for any rewrite that is safe
// on the disk. Peak memory is the process's high-water mark after each run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/files.h"
#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/rewrite.h"
#include "catalogue/status.h"
#include "context/context.h"
#include "dos/dos.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "screens/list_catalogue.h"
#include "shell/program_files.h"

namespace {

constexpr int64_t kVolumeFiles = 200;

std::string Quote(const std::string& text) { return "\"" + text + "\"\r\n"; }
std::string VolumeName(int64_t volume) { return "V" + std::to_string(100000 + volume); }

// A catalogue folder of `lines` catalogue lines in volumes of 200 files, and
// a pristine copy of both files to start each run from.
std::filesystem::path MakeCatalogue(int64_t lines) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pictdex-bench-XXXXXX").string();
  std::filesystem::path folder = mkdtemp(pattern.data());
  {
    std::ofstream cat(folder / "GIF.CAT", std::ios::binary);
    std::ofstream vol(folder / "GIF.VOL", std::ios::binary);
    vol << Quote(catalogue::HeaderLine());
    const int64_t volumes = lines / kVolumeFiles;
    for (int64_t v = 0; v < volumes; ++v) vol << Quote(catalogue::VolumeLine(VolumeName(v), 9999, kVolumeFiles));
    // Sorted by name, each volume's files spread over the whole file.
    for (int64_t i = 0; i < lines; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "P%07lld", static_cast<long long>(i));
      cat << Quote(catalogue::CatalogueLine(name, 123456, VolumeName(i % volumes)));
    }
    std::ofstream(folder / "GIF.CFG", std::ios::binary)
        << Quote("A:") << Quote("") << Quote("") << Quote("27 15") << Quote("*.GIF");
  }
  std::filesystem::copy_file(folder / "GIF.CAT", folder / "pristine.cat");
  std::filesystem::copy_file(folder / "GIF.VOL", folder / "pristine.vol");
  return folder;
}

void Restore(const std::filesystem::path& folder) {
  using std::filesystem::copy_options;
  std::filesystem::copy_file(folder / "pristine.cat", folder / "GIF.CAT", copy_options::overwrite_existing);
  std::filesystem::copy_file(folder / "pristine.vol", folder / "GIF.VOL", copy_options::overwrite_existing);
}

long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// The delete as the delete screen does it: journal, rewrite of both files,
// journal gone, status recounted.
void BM_DeleteVolume(benchmark::State& state) {
  const int64_t lines = state.range(0);
  std::filesystem::path folder = MakeCatalogue(lines);
  dos::Dos dos(folder);
  catalogue::CatalogueFiles files(dos);
  context::CatalogueStatus status;
  context::Settings settings;
  const std::string name = catalogue::VolumeName(VolumeName(lines / kVolumeFiles / 2));
  for (auto _ : state) {
    state.PauseTiming();
    Restore(folder);
    state.ResumeTiming();
    catalogue::BeginVolumeChange(files, catalogue::kDeletingVolume, name);
    catalogue::DropVolume(files, name);
    catalogue::EndVolumeChange(files);
    catalogue::ComputeStatus(0, files, status, settings);
  }
  if (status.FileCount != lines - kVolumeFiles) state.SkipWithError("the volume was not deleted");
  state.counters["peak_rss_MB"] = static_cast<double>(PeakMegabytes());
  state.SetItemsProcessed(state.iterations() * lines);
  std::filesystem::remove_all(folder);
}

// One copy of the catalogue file made durable: dd with conv=fsync.
void BM_DurableCopy(benchmark::State& state) {
  std::filesystem::path folder = MakeCatalogue(state.range(0));
  const std::string in = "if=" + (folder / "GIF.CAT").string(), out = "of=" + (folder / "COPY.CAT").string();
  for (auto _ : state) {
    pid_t child = fork();
    if (child == 0) {
      execlp("dd", "dd", in.c_str(), out.c_str(), "bs=1M", "conv=fsync", "status=none", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("dd failed");
  }
  std::filesystem::remove_all(folder);
}

// Notes whether the first catalogue line was ever on the screen.
class WatchingBackend : public kit::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Present(const kit::VideoMemory& video, const kit::CursorState& cursor) override {
    for (int row = 1; row <= kit::kScreenRows && !sawFirstLine; ++row)
      sawFirstLine = video.RowText(row).find("P0000000  123k") != std::string::npos;
    HeadlessBackend::Present(video, cursor);
  }
  bool sawFirstLine = false;
};

// The listing screen opened, the whole catalogue asked for, and the first
// page shown up to its prompt (Esc there, then the screen left).
void BM_FirstListedPage(benchmark::State& state) {
  std::filesystem::path folder = MakeCatalogue(state.range(0));
  kit::FakeClock clock;
  WatchingBackend backend(clock);
  kit::Kit kit(backend, clock);
  dos::Dos dos(folder);
  kit.SetFileSource([&](std::string_view name) { return shell::FindProgramFile(dos, name); });
  kit.KitStart();
  kit.KitStartForms();
  kit.KitSetOptions(1, 1, 1);
  context::ProgramState programState;
  context::Context ctx(kit, dos, programState);
  for (auto _ : state) {
    backend.Keys("C").Key(kit::key::Esc).Keys("R");
    screens::ListCatalogue(ctx);
  }
  if (!backend.sawFirstLine) state.SkipWithError("the first page was never shown");
  state.counters["peak_rss_MB"] = static_cast<double>(PeakMegabytes());
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_DeleteVolume)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurableCopy)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstListedPage)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
