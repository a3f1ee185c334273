// `pictdex find WORD` beside `grep -c -i WORD GIF.CAT` on the same catalogue
// of a million lines, in the same run, as a ratio (the goal: at most 2);
// export and check, which read every line, beside the same grep.
// Both run as processes whose output goes to a pipe that is read: GNU grep
// stops at the first match when its output is /dev/null.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "catalogue/lines.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kLines = 1'000'000;
constexpr const char* kWord = "sunset";

fs::path Folder() {
  static fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "pictdex-bench-XXXXXX").string();
    fs::path f = mkdtemp(pattern.data());
    // Names as people give them: a word and a number; one in ten thousand a sunset.
    const char* words[] = {"BEACH", "CASTLE", "TREE", "PARTY", "RIVER", "DOG", "CAT", "GARDEN", "BRIDGE", "IMG"};
    std::mt19937 random(42);
    std::vector<std::string> lines;
    lines.reserve(kLines);
    for (int64_t i = 0; i < kLines; ++i) {
      std::string name = i % 10000 == 0 ? "SUNSET" : words[random() % 10];
      name += std::to_string(random() % 1000);
      lines.push_back(catalogue::CatalogueLine(name, random() % 900000, "VOL" + std::to_string(i / 500)));
    }
    std::sort(lines.begin(), lines.end());
    std::ofstream cat(f / "GIF.CAT", std::ios::binary);
    for (const auto& l : lines) cat << '"' << l << "\"\r\n";
    std::ofstream(f / "GIF.CFG", std::ios::binary) << "\"A:\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"*.GIF\"\r\n";
    return f;
  }();
  return folder;
}

std::string Pictdex() { return (fs::read_symlink("/proc/self/exe").parent_path() / "pictdex").string(); }

void BM_PictdexFind(benchmark::State& state) {
  const auto folder = Folder().string();
  for (auto _ : state)
    if (bench::RunPiped({Pictdex(), "-C", folder, "find", kWord}) != 0) state.SkipWithError("find failed");
  state.SetItemsProcessed(state.iterations() * kLines);
}

// Every line read by the reading rule through the file layer, as export and
// check read them.
void BM_PictdexExportCsv(benchmark::State& state) {
  const auto folder = Folder().string();
  for (auto _ : state)
    if (bench::RunPiped({Pictdex(), "-C", folder, "export", "--format", "csv"}) != 0) state.SkipWithError("export failed");
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_PictdexCheck(benchmark::State& state) {
  const auto folder = Folder().string();
  for (auto _ : state) bench::RunPiped({Pictdex(), "-C", folder, "check"});  // 1: no volume file, so faults
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_GrepCount(benchmark::State& state) {
  const auto file = (Folder() / "GIF.CAT").string();
  for (auto _ : state)
    if (bench::RunPiped({"grep", "-c", "-i", kWord, file}) != 0) state.SkipWithError("grep failed");
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_PictdexFind)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PictdexExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PictdexCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each run's time per iteration for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double find = 0, grep = 0, exportCsv = 0, check = 0;
  for (const auto& [name, t] : reporter.seconds) {
    if (name.starts_with("BM_PictdexFind")) find = t;
    if (name.starts_with("BM_GrepCount")) grep = t;
    if (name.starts_with("BM_PictdexExportCsv")) exportCsv = t;
    if (name.starts_with("BM_PictdexCheck")) check = t;
  }
  if (find > 0 && grep > 0)
    std::printf("find / grep -c -i on %lld lines: %.2f (goal: at most 2)\n",
                static_cast<long long>(kLines), find / grep);
  if (exportCsv > 0 && check > 0 && grep > 0)
    std::printf("export csv / grep: %.2f, check / grep: %.2f\n", exportCsv / grep, check / grep);
  fs::remove_all(Folder());
}
