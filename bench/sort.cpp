// SORT against `LC_ALL=C sort` on catalogue-shaped files: random order, and a
// sorted catalogue with a block of 200 sorted new lines after it (what every
// added volume leaves). Each sort runs in a fresh process of its own so that
// its peak resident size is its own; the table gives the best of five runs.
// "command" is the whole SORT command line, with the syncs that make its
// output safe (file, rename, folder); "alone" reads, sorts and writes the
// same bytes without them, as `sort` does.
//
//   bench_sort [folder]     (default: a new folder under the temp directory)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/sort.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr int kRepeats = 5;

// One catalogue line as written: the quoted 27 characters and CR LF.
std::string CatalogueLine(std::mt19937& rng, const std::vector<std::string>& volumes) {
  char name[9];
  size_t len = 3 + rng() % 6;
  for (size_t i = 0; i < 8; ++i) name[i] = i < len ? static_cast<char>('A' + rng() % 26) : ' ';
  name[8] = 0;
  unsigned k = rng() % 1000;
  char kText[4];
  if (k == 0) std::snprintf(kText, sizeof kText, "   ");
  else std::snprintf(kText, sizeof kText, "%3u", k);
  return "\"" + std::string(name) + "  " + kText + "k  " + volumes[rng() % volumes.size()] +
         "\"\r\n";
}

void WriteLines(const fs::path& p, const std::vector<std::string>& lines) {
  std::ofstream out(p, std::ios::binary);
  for (const auto& l : lines) out << l;
}

// Builds the two files for n lines; runs in a child so the parent stays small.
void MakeFiles(const fs::path& folder, size_t n) {
  std::mt19937 rng(static_cast<unsigned>(n));
  std::vector<std::string> volumes;
  for (int i = 0; i < 60; ++i) {
    std::string v = "DISK" + std::to_string(i);
    v.resize(11, ' ');
    volumes.push_back(v);
  }
  std::vector<std::string> lines;
  lines.reserve(n);
  for (size_t i = 0; i < n; ++i) lines.push_back(CatalogueLine(rng, volumes));
  std::shuffle(lines.begin(), lines.end(), rng);
  WriteLines(folder / ("R" + std::to_string(n)), lines);
  // The catalogue before the add, sorted, then the new volume's sorted lines.
  std::sort(lines.end() - 200, lines.end());
  std::sort(lines.begin(), lines.end() - 200);
  WriteLines(folder / ("A" + std::to_string(n)), lines);
}

struct Run {
  double seconds = 1e30;
  long maxRssKb = 0;
};

// Spawns argv (never through a shell) and waits; time and the child's own
// peak resident size.
Run Spawn(const std::vector<std::string>& args, char** env) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

Run Best(const std::vector<std::string>& args, char** env) {
  Run best;
  for (int i = 0; i < kRepeats; ++i) {
    Run r = Spawn(args, env);
    best.seconds = std::min(best.seconds, r.seconds);
    best.maxRssKb = std::max(best.maxRssKb, r.maxRssKb);
  }
  return best;
}

// Compared by cmp in a process of its own: this one must stay small, since
// a spawned child starts out with its parent's peak resident size.
bool SameFiles(const fs::path& a, const fs::path& b) {
  std::vector<std::string> args{"/usr/bin/cmp", "-s", a.string(), b.string()};
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The child side: one SORT command line in a folder, as the program runs it.
  if (argc == 5 && std::string(argv[1]) == "--sort") {
    dos::Dos dos(argv[2]);
    dos.RunCommand(std::string("SORT < ") + argv[3] + " > " + argv[4]);
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--alone") {
    std::string text(fs::file_size(argv[2]), '\0');
    std::FILE* in = std::fopen(argv[2], "rb");
    if (!in || std::fread(text.data(), 1, text.size(), in) != text.size()) return 1;
    std::fclose(in);
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) return 1;
    dos::SortLines(text, [&](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), out); });
    return std::fclose(out) == 0 ? 0 : 1;
  }
  if (argc == 4 && std::string(argv[1]) == "--make") {
    MakeFiles(argv[2], std::stoul(argv[3]));
    return 0;
  }

  fs::path folder;
  if (argc > 1) {
    folder = argv[1];
    fs::create_directories(folder);
  } else {
    std::string pattern = (fs::temp_directory_path() / "bench-sort-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  const std::string self = fs::read_symlink("/proc/self/exe");

  std::vector<std::string> cEnv{"LC_ALL=C", "PATH=/usr/bin:/bin"};
  std::vector<char*> cEnvp;
  for (auto& e : cEnv) cEnvp.push_back(e.data());
  cEnvp.push_back(nullptr);

  std::printf("%-8s %-8s %7s | %10s %8s %6s %10s | %8s %8s %6s | %7s %7s %s\n", "lines",
              "order", "file MB", "command ms", "peak MB", "x file", "alone ms", "sort ms",
              "peak MB", "x file", "cmd x", "alone x", "same");
  for (size_t n : {10000u, 100000u, 1000000u}) {
    Spawn({self, "--make", folder.string(), std::to_string(n)}, environ);
    // DOS names: R or A and the line count.
    for (const char* order : {"R", "A"}) {
      std::string in = order + std::to_string(n);
      double mb = static_cast<double>(fs::file_size(folder / in)) / 1e6;
      Run ours = Best({self, "--sort", folder.string(), in, "OURS.OUT"}, environ);
      Run alone = Best({self, "--alone", (folder / in).string(), (folder / "ALONE.OUT").string()},
                       environ);
      Run theirs = Best({"/usr/bin/sort", "-o", (folder / "SORT.OUT").string(),
                         (folder / in).string()},
                        cEnvp.data());
      bool same = SameFiles(folder / "OURS.OUT", folder / "SORT.OUT") &&
                  SameFiles(folder / "ALONE.OUT", folder / "SORT.OUT");
      const double mib = mb / 1.048576;
      std::printf("%-8zu %-8s %7.1f | %10.1f %8.1f %6.2f %10.1f | %8.1f %8.1f %6.2f | %7.2f %7.2f %s\n",
                  n, order[0] == 'R' ? "random" : "appended", mb, ours.seconds * 1e3,
                  ours.maxRssKb / 1024.0, ours.maxRssKb / 1024.0 / mib, alone.seconds * 1e3,
                  theirs.seconds * 1e3, theirs.maxRssKb / 1024.0, theirs.maxRssKb / 1024.0 / mib,
                  theirs.seconds / ours.seconds, theirs.seconds / alone.seconds, same ? "yes" : "NO");
      fs::remove(folder / in);
    }
  }
  if (argc <= 1) fs::remove_all(folder);
  return 0;
}
