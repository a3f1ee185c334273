// The status count against the disk it reads: GIF.CAT of 10k to 10M lines
// counted by the fast count and item by item, each beside a plain read of the
// same file in the same run (the page cache's speed, the most any count can
// reach). Ratios are to the plain read's best time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "catalogue/fast_count.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "dos/dos.h"

namespace {

std::string Quote(const std::string& text) { return "\"" + text + "\"\r\n"; }

// One folder per size, made once and removed at exit.
struct Folders {
  std::map<int64_t, std::filesystem::path> made;
  ~Folders() {
    for (auto& [n, p] : made) std::filesystem::remove_all(p);
  }
  const std::filesystem::path& For(int64_t lines) {
    auto it = made.find(lines);
    if (it != made.end()) return it->second;
    std::string pattern = (std::filesystem::temp_directory_path() / "pictdex-count-XXXXXX").string();
    std::filesystem::path folder = mkdtemp(pattern.data());
    std::ofstream cat(folder / "GIF.CAT", std::ios::binary);
    std::string chunk;
    for (int64_t i = 0; i < lines; ++i) {
      chunk += Quote(catalogue::CatalogueLine("P" + std::to_string(i % 10000000), 997 * (i % 1000),
                                              "V" + std::to_string(i / 500)));
      if (chunk.size() > (1 << 20)) {
        cat << chunk;
        chunk.clear();
      }
    }
    cat << chunk;
    return made[lines] = folder;
  }
} folders;

int64_t FileBytes(int64_t lines) { return static_cast<int64_t>(std::filesystem::file_size(folders.For(lines) / "GIF.CAT")); }

// The page cache's speed: read(2) of the whole file into one reused buffer.
void BM_PlainRead(benchmark::State& state) {
  const auto path = folders.For(state.range(0)) / "GIF.CAT";
  auto buffer = std::make_unique<char[]>(128 * 1024);
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    int64_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.get(), 128 * 1024)) > 0;) total += n;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(state.range(0)));
}

void CountThroughDos(benchmark::State& state, bool fast) {
  dos::Dos dos(folders.For(state.range(0)));
  catalogue::CatalogueFiles files(dos);
  catalogue::ItemTally tally;
  for (auto _ : state) {
    int handle = files.Open("GIF.CAT", dos::OpenMode::Input);
    tally = {};
    if (fast) {
      tally = catalogue::CountItems(files, handle);
    } else {
      while (!files.AtEnd(handle)) {
        tally.kTotal += catalogue::KValue(files.ReadItem(handle));
        ++tally.items;
      }
    }
    files.Close(handle);
    benchmark::DoNotOptimize(tally);
  }
  if (tally.items != state.range(0)) state.SkipWithError("wrong count");
  state.SetBytesProcessed(state.iterations() * FileBytes(state.range(0)));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FastCount(benchmark::State& state) { CountThroughDos(state, true); }
void BM_ItemByItem(benchmark::State& state) { CountThroughDos(state, false); }

}  // namespace

BENCHMARK(BM_PlainRead)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastCount)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemByItem)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
