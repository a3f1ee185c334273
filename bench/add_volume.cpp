// Adding a volume of 200 files to catalogues of 10k, 100k and 1M lines,
// each add a whole process of its own (wall time and peak memory), beside
// one durable copy of the same GIF.CAT by dd conv=fsync in the same run:
// the add sorts and replaces the catalogue, so that copy is its floor.
//
//   bench_add_volume [LINES...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/files.h"
#include "catalogue/read_volume.h"
#include "dos/dos.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNewFiles = 200;
constexpr int kLinesPerVolume = 200;

void WriteCatalogue(const fs::path& folder, long lines) {
  std::ofstream cat(folder / "GIF.CAT", std::ios::binary);
  std::ofstream vol(folder / "GIF.VOL", std::ios::binary);
  vol << '"' << std::string(26, ' ') << "\"\r\n";
  char line[64];
  for (long i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "\"P%07ld  %3ldk  V%06ld    \"\r\n", i, i % 1000, i / kLinesPerVolume);
    cat << line;
  }
  for (long v = 0; v * kLinesPerVolume < lines; ++v) {
    std::snprintf(line, sizeof line, "\"V%06ld      %5d k  %4d\"\r\n", v, 99999, kLinesPerVolume);
    vol << line;
  }
  fs::create_directories(folder / "disk" / "NEWDISK");
  for (int i = 0; i < kNewFiles; ++i) {
    std::snprintf(line, sizeof line, "N%03d.GIF", i);
    std::ofstream(folder / "disk" / "NEWDISK" / line).put('G');
    fs::resize_file(folder / "disk" / "NEWDISK" / line, 1000u + 4567u * i);
  }
}

// The add itself, run in a process of its own.
int AddInto(const fs::path& folder) {
  dos::Dos dos(folder);
  catalogue::CatalogueFiles files(dos);
  catalogue::AddVolumeView quiet;
  return catalogue::ReadVolumeFromDrive(files, "disk/NEWDISK/", "*.GIF", quiet).result == catalogue::AddResult::Added ? 0 : 1;
}

struct Run {
  double seconds = 0;
  long peakKb = 0;
  int status = -1;
};

Run Spawn(const std::vector<std::string>& argv) {
  const auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 2);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  Run run;
  struct rusage usage {};
  ::wait4(child, &run.status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKb = usage.ru_maxrss;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--add") return AddInto(argv[2]);

  std::vector<long> sizes{10'000, 100'000, 1'000'000};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  }
  const std::string self = fs::read_symlink("/proc/self/exe");
  std::printf("%10s %12s %12s %14s %12s %8s\n", "lines", "GIF.CAT MB", "add s", "add peak MB", "dd fsync s",
              "ratio");
  for (long lines : sizes) {
    std::string tmpl = (fs::temp_directory_path() / "pictdex-bench-XXXXXX").string();
    const fs::path folder = ::mkdtemp(tmpl.data());
    WriteCatalogue(folder, lines);
    const double mb = static_cast<double>(fs::file_size(folder / "GIF.CAT")) / 1e6;
    ::sync();
    const Run dd = Spawn({"dd", "if=" + (folder / "GIF.CAT").string(), "of=" + (folder / "COPY").string(),
                          "bs=1M", "conv=fsync"});
    fs::remove(folder / "COPY");
    const Run add = Spawn({self, "--add", folder.string()});
    const bool ok = WIFEXITED(add.status) && WEXITSTATUS(add.status) == 0;
    std::printf("%10ld %12.1f %12.3f %14.1f %12.3f %8.2f%s\n", lines, mb, add.seconds, add.peakKb / 1024.0,
                dd.seconds, add.seconds / dd.seconds, ok ? "" : "  (add failed)");
    std::fflush(stdout);
    fs::remove_all(folder);
  }
  return 0;
}
