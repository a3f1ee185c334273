// `pictdex find WORD` where the word is in the pictures' whole names (kept in
// GIF.DB) beside `grep -c -i WORD` on a text file of the same names, in the
// same run, at a million files (ten million with PICTDEX_BENCH_HUGE=1); and
// a thousand plain words in one call. Both run as processes whose output
// goes to a pipe that is read.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "catalogue/facts_store.h"
#include "catalogue/lines.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kPerVolume = 200;
constexpr const char* kWord = "lighthouse";

// GIF.CAT, GIF.VOL, GIF.CFG and GIF.DB of `files` pictures with long names,
// and names.txt holding the same names.
fs::path FolderOf(int64_t files) {
  static std::map<int64_t, fs::path> made;
  if (auto it = made.find(files); it != made.end()) return it->second;
  std::string pattern = (fs::temp_directory_path() / "pictdex-bench-XXXXXX").string();
  fs::path f = mkdtemp(pattern.data());
  const char* words[] = {"Beach", "Castle", "Tree", "Party", "River", "Dog", "Cat", "Garden", "Bridge", "Holiday"};
  std::mt19937 random(42);
  auto store = catalogue::FactsStore::Open((f / "GIF.DB").string(), catalogue::FactsStore::Access::Write);
  std::ofstream names(f / "names.txt", std::ios::binary);
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(files));
  std::string vol = bench::Quote(catalogue::HeaderLine());
  for (int64_t v = 0; v * kPerVolume < files; ++v) {
    const std::string volume = catalogue::VolumeName("V" + std::to_string(v));
    std::vector<catalogue::PictureFacts> facts;
    for (int64_t i = v * kPerVolume; i < std::min(files, (v + 1) * kPerVolume); ++i) {
      catalogue::PictureFacts p;
      p.volume = volume;
      p.longName = std::string(words[random() % 10]) + " " + words[random() % 10] +
                   (i % 10000 == 0 ? " lighthouse " : " at ") + words[random() % 10] + " " + std::to_string(i) +
                   ".GIF";
      p.shortName = "P" + std::to_string(i % 10000000);
      p.size = static_cast<int64_t>(random() % 3000000);
      p.modified = 1700000000 + static_cast<int64_t>(random() % 10000000);
      p.width = 1024;
      p.height = 768;
      p.line = catalogue::CatalogueLine(p.shortName, p.size, volume);
      lines.push_back(p.line);
      names << p.longName << '\n';
      facts.push_back(std::move(p));
    }
    store->PutVolume(volume, facts);
    vol += bench::Quote(catalogue::VolumeLine(volume, 9999, static_cast<int64_t>(facts.size())));
  }
  std::sort(lines.begin(), lines.end());
  std::ofstream cat(f / "GIF.CAT", std::ios::binary);
  for (const auto& l : lines) cat << bench::Quote(l);
  std::ofstream(f / "GIF.VOL", std::ios::binary) << vol;
  std::ofstream(f / "GIF.CFG", std::ios::binary)
      << bench::Quote("A:") << bench::Quote("") << bench::Quote("") << bench::Quote("") << bench::Quote("*.GIF");
  return made[files] = f;
}

std::string Pictdex() { return (fs::read_symlink("/proc/self/exe").parent_path() / "pictdex").string(); }

void BM_GrepLongNames(benchmark::State& state) {
  const auto file = (FolderOf(state.range(0)) / "names.txt").string();
  bench::BestOf::Run(state, "grep", [&] {
    if (bench::RunPiped({"grep", "-c", "-i", kWord, file}) != 0) state.SkipWithError("grep failed");
  });
}

void BM_FindLongNames(benchmark::State& state) {
  const auto folder = FolderOf(state.range(0)).string();
  bench::BestOf::Run(
      state, "find",
      [&] {
        if (bench::RunPiped({Pictdex(), "-C", folder, "find", kWord}) != 0) state.SkipWithError("find failed");
      },
      "grep");
}

// A thousand plain words in one call: one pass, not a pass a word.
void BM_FindThousandWords(benchmark::State& state) {
  const auto folder = FolderOf(state.range(0)).string();
  std::vector<std::string> argv = {Pictdex(), "-C", folder, "find"};
  for (int i = 0; i < 1000; ++i) argv.push_back("W" + std::to_string(i) + "Q");
  argv.push_back(kWord);
  bench::BestOf::Run(state, "thousand", [&] {
    if (bench::RunPiped(argv) != 0) state.SkipWithError("find failed");
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1'000'000);
  if (std::getenv("PICTDEX_BENCH_HUGE")) b->Arg(10'000'000);
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}

BENCHMARK(BM_GrepLongNames)->Apply(Sizes);
BENCHMARK(BM_FindLongNames)->Apply(Sizes);
BENCHMARK(BM_FindThousandWords)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (int64_t n : {1'000'000, 10'000'000}) {
    auto& best = bench::BestOf::Best();
    auto f = best.find({"find", n}), g = best.find({"grep", n});
    if (f != best.end() && g != best.end())
      std::printf("find by a word of the whole name / grep -c -i on %lld names: %.2f (goal: at most 1)\n",
                  static_cast<long long>(n), f->second / g->second);
  }
}
