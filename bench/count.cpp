// The status count against the disk it reads: GIF.CAT of 10k to 10M lines
// counted by the fast count (and, up to 1M lines, item by item), each beside
// a plain read(2) of the same file in the same run, the page cache's speed
// and so the most any count can reach. x_read is the count's best time over
// the plain read's best; GB/s is from the best time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "bench_folder.h"
#include "catalogue/fast_count.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "dos/dos.h"

namespace {

bench::Folders folders;

int64_t FileBytes(int64_t lines) {
  return static_cast<int64_t>(std::filesystem::file_size(folders.For(lines) / "GIF.CAT"));
}

void ReportRate(benchmark::State& state, double best) {
  state.counters["GB/s"] = static_cast<double>(FileBytes(state.range(0))) / best / 1e9;
  state.counters["Mlines/s"] = static_cast<double>(state.range(0)) / best / 1e6;
}

void BM_PlainRead(benchmark::State& state) {
  const auto path = folders.For(state.range(0)) / "GIF.CAT";
  auto buffer = std::make_unique<char[]>(128 * 1024);
  int64_t total = 0;
  double best = bench::BestOf::Run(state, "read", [&] {
    int fd = ::open(path.c_str(), O_RDONLY);
    total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.get(), 128 * 1024)) > 0;) total += n;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  });
  ReportRate(state, best);
}

void CountThroughDos(benchmark::State& state, bool fast) {
  dos::Dos dos(folders.For(state.range(0)));
  catalogue::CatalogueFiles files(dos);
  catalogue::ItemTally tally;
  double best = bench::BestOf::Run(
      state, fast ? "count" : "itembyitem",
      [&] {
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
      },
      "read");
  if (tally.items != state.range(0)) state.SkipWithError("wrong count");
  ReportRate(state, best);
}

void BM_FastCount(benchmark::State& state) { CountThroughDos(state, true); }
void BM_ItemByItem(benchmark::State& state) { CountThroughDos(state, false); }

}  // namespace

BENCHMARK(BM_PlainRead)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastCount)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemByItem)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
