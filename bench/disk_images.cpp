// A box of 300 floppy images (1.44 MB, 20-200 pictures each, 20 long names) read
// one after another: DIR of each image (the listing read and its text made,
// what "DIR path*.GIF > TempDir" does) beside mtools' mdir run on each image,
// in the same run. x_mdir is DIR's best time over the mdir loop's best.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "dos/dir.h"
#include "dos/drives.h"

namespace {

namespace fs = std::filesystem;

class Box {
 public:
  explicit Box(int count) {
    std::string pattern = (fs::temp_directory_path() / "pictdex-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (path + ":/usr/sbin:/sbin").c_str(), 1);
    ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
    fs::create_directories(folder_ / "pictures");
    std::vector<std::string> pictures;
    // A floppy's root holds 224 entries: 20 long names of two entries each,
    // then names that fit 8.3 and take one.
    for (int p = 0; p < 200; ++p) {
      std::string name = p < 20 ? "Beach " + std::to_string(100 + p) + ".gif"
                                : "PIC" + std::to_string(10000 + p) + ".GIF";
      fs::path file = folder_ / "pictures" / name;
      std::ofstream(file, std::ios::binary) << std::string(static_cast<size_t>(500 + p * 31), 'G');
      pictures.push_back(file.string());
    }
    for (int i = 0; i < count; ++i) {
      fs::path image = folder_ / ("DISK" + std::to_string(1000 + i) + ".IMG");
      ok_ = ok_ && bench::RunQuietly({"mkfs.fat", "-F", "12", "-C", "-n", "BOX" + std::to_string(i), image.string(), "1440"});
      std::vector<std::string> copy{"mcopy", "-i", image.string()};
      const int files = 20 + i * 37 % 181;
      copy.insert(copy.end(), pictures.begin(), pictures.begin() + files);
      copy.push_back("::/");
      ok_ = ok_ && bench::RunQuietly(copy);
      images_.push_back(image);
    }
  }
  ~Box() { fs::remove_all(folder_); }
  bool Ok() const { return ok_; }
  const std::vector<fs::path>& Images() const { return images_; }

 private:
  fs::path folder_;
  std::vector<fs::path> images_;
  bool ok_ = true;
};

Box& TheBox(int count) {
  static Box box(count);
  return box;
}

void BM_MdirEachImage(benchmark::State& state) {
  Box& box = TheBox(static_cast<int>(state.range(0)));
  if (!box.Ok()) return state.SkipWithError("mkfs.fat or mcopy failed");
  bench::BestOf::Run(state, "mdir", [&] {
    for (const fs::path& image : box.Images())
      if (!bench::RunQuietly({"mdir", "-i", image.string(), "::/*.GIF"})) state.SkipWithError("mdir failed");
  });
}
BENCHMARK(BM_MdirEachImage)->Arg(300)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DirEachImage(benchmark::State& state) {
  Box& box = TheBox(static_cast<int>(state.range(0)));
  if (!box.Ok()) return state.SkipWithError("mkfs.fat or mcopy failed");
  size_t files = 0;
  bench::BestOf::Run(state, "dir", [&] {
    files = 0;
    for (const fs::path& image : box.Images()) {
      auto place = dos::FindPlace(image.string() + "/*.GIF", image.parent_path(), {});
      auto listing = place ? dos::ReadListing(*place) : std::nullopt;
      if (!listing) return state.SkipWithError("an image was not read");
      files += listing->entries.size();
      benchmark::DoNotOptimize(dos::FormatListing(*listing));
    }
  }, "mdir");
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_DirEachImage)->Arg(300)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
