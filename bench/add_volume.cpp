// Adding a volume of 200 files to catalogues of 10k, 100k and 1M lines, and
// deleting a volume, each the program run whole (`pictdex read`, `pictdex
// delete`: wall time, and the add's peak memory), beside one durable copy
// of the same GIF.CAT by dd conv=fsync in the same run: each change
// rewrites the catalogue, so that copy is its floor.
//
//   bench_add_volume [LINES...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


namespace fs = std::filesystem;

namespace {

// The pictures placed in disk/NEWDISK, the volume that `pictdex read` adds in each run.
constexpr int kNewFiles = 200;
// Catalogue line i belongs to volume i / 200, so 1,000,000 lines span V000000 to V004999.
constexpr int kLinesPerVolume = 200;

// Writes the folder's three files once; each run copies them into work, so the files written here
// are never changed.
void WriteCatalogue(const fs::path& folder, long lines) {
  std::ofstream cat(folder / "GIF.CAT", std::ios::binary);
  std::ofstream(folder / "GIF.CFG", std::ios::binary) << "\"A:\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"*.GIF\"\r\n";
  std::ofstream vol(folder / "GIF.VOL", std::ios::binary);
  vol << '"' << std::string(26, ' ') << "\"\r\n";
  char line[64];
  // Names rise with i, so GIF.CAT comes out already sorted by name.
  for (long i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "\"P%07ld  %3ldk  V%06ld    \"\r\n", i, i % 1000, i / kLinesPerVolume);
    cat << line;
  }
  // Rounds the volume count up: 10,050 lines make 51 volume lines.
  for (long v = 0; v * kLinesPerVolume < lines; ++v) {
    std::snprintf(line, sizeof line, "\"V%06ld      %5d k  %4d\"\r\n", v, 99999, kLinesPerVolume);
    vol << line;
  }
  fs::create_directories(folder / "disk" / "NEWDISK");
  for (int i = 0; i < kNewFiles; ++i) {
    std::snprintf(line, sizeof line, "N%03d.GIF", i);
    std::ofstream(folder / "disk" / "NEWDISK" / line).put('G');
    // Grows the one-byte file to its size, from 1000 bytes for N000.GIF up to 909,833 for
    // N199.GIF.
    fs::resize_file(folder / "disk" / "NEWDISK" / line, 1000u + 4567u * i);
  }
}

struct Run {
  double seconds = 0;
  long peakKb = 0;
  int status = -1;
};

// The time covers fork, exec and the reaping of the child; output goes to /dev/null, and a failed
// exec exits 127, which the caller counts as a failure.
Run Spawn(const std::vector<std::string>& argv) {
  const auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  Run run;
  struct rusage usage {};
  ::wait4(child, &run.status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Peak memory of the child alone, as wait4 reports it for that process.
  run.peakKb = usage.ru_maxrss;
  return run;
}


double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // With kRuns at 5, this is the third value after sorting.
  return v[v.size() / 2];
}

constexpr int kRuns = 5;

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes{10'000, 100'000, 1'000'000};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  }
  std::printf("medians of %d runs, each a whole process after sync\n", kRuns);
  std::printf("%10s %10s %10s %10s %10s %12s %10s %10s\n", "lines", "GIF.CAT MB", "dd fsync s", "add s",
              "add/dd", "add peak MB", "delete s", "delete/dd");
  for (long lines : sizes) {
    std::string tmpl = (fs::temp_directory_path() / "pictdex-bench-XXXXXX").string();
    const fs::path folder = ::mkdtemp(tmpl.data());
    WriteCatalogue(folder, lines);
    const fs::path work = folder / "work";
    const double mb = static_cast<double>(fs::file_size(folder / "GIF.CAT")) / 1e6;
    std::vector<double> dd, add, del;
    long peakKb = 0;
    bool ok = true;
    // Every run starts from fresh copies, because the add and the delete each rewrite the
    // catalogue.
    for (int run = 0; run < kRuns; ++run) {
      fs::remove_all(work);
      fs::create_directories(work);
      for (const char* name : {"GIF.CAT", "GIF.VOL", "GIF.CFG"}) fs::copy_file(folder / name, work / name);
      ::sync();
      dd.push_back(Spawn({"dd", "if=" + (work / "GIF.CAT").string(), "of=" + (work / "COPY").string(), "bs=1M",
                          "conv=fsync"})
                       .seconds);
      fs::remove(work / "COPY");
      ::sync();
      const Run a = Spawn({PICTDEX_BIN, "-C", work.string(), "read", (folder / "disk" / "NEWDISK").string() + "/"});
      ::sync();
      // A volume in the middle of the catalogue: its lines are spread over none of the ends.
      char label[32];
      // The middle volume: 100,000 lines give 500 volumes and the label V000250.
      std::snprintf(label, sizeof label, "V%06ld", lines / kLinesPerVolume / 2);
      const Run d = Spawn({PICTDEX_BIN, "-C", work.string(), "delete", label});
      // Once any run fails, ok stays false and the row is marked.
      ok = ok && WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0 && WIFEXITED(d.status) &&
           WEXITSTATUS(d.status) == 0;
      add.push_back(a.seconds);
      del.push_back(d.seconds);
      // Memory is the highest peak over all runs, not a median.
      peakKb = std::max(peakKb, a.peakKb);
    }
    const double ddS = Median(dd), addS = Median(add), delS = Median(del);
    std::printf("%10ld %10.1f %10.3f %10.3f %10.2f %12.1f %10.3f %10.2f%s\n", lines, mb, ddS, addS, addS / ddS,
                peakKb / 1024.0, delS, delS / ddS, ok ? "" : "  (a change failed)");
    std::fflush(stdout);
    fs::remove_all(folder);
  }
  return 0;
}
