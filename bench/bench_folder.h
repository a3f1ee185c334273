#pragma once
// Catalogue folders for the benchmarks, made once per size and removed at
// exit, and best-of-N timing with ratios to a baseline measured in the same
// run (the machine is shared, so absolute figures wander; ratios less so).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catalogue/lines.h"

extern char** environ;

namespace bench {

// Runs a tool with its output to /dev/null; false when it fails.
inline bool RunQuietly(std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (rc != 0 || ::waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::string Quote(const std::string& text) { return "\"" + text + "\"\r\n"; }

// GIF.CAT of `lines` lines over `volumes` volumes, GIF.VOL, GIF.CFG.
inline std::filesystem::path MakeCatalogueFolder(int64_t lines, int64_t volumes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pictdex-bench-XXXXXX").string();
  std::filesystem::path folder = mkdtemp(pattern.data());
  std::ofstream cat(folder / "GIF.CAT", std::ios::binary);
  std::string chunk;
  const int64_t perVolume = std::max<int64_t>(1, (lines + volumes - 1) / volumes);
  for (int64_t i = 0; i < lines; ++i) {
    chunk += Quote(catalogue::CatalogueLine("P" + std::to_string(i % 10000000), 997 * (i % 1000),
                                            "V" + std::to_string(i / perVolume)));
    if (chunk.size() > (1 << 20)) {
      cat << chunk;
      chunk.clear();
    }
  }
  cat << chunk;
  std::ofstream vol(folder / "GIF.VOL", std::ios::binary);
  vol << Quote(catalogue::HeaderLine());
  for (int64_t v = 0; v < volumes; ++v) vol << Quote(catalogue::VolumeLine("V" + std::to_string(v), 9999, 999));
  std::ofstream(folder / "GIF.CFG", std::ios::binary)
      << Quote("A:") << Quote("") << Quote("") << Quote("27 15") << Quote("*.GIF");
  return folder;
}

// Runs argv with its output read from a pipe and thrown away (GNU grep
// stops at the first match when its output is /dev/null); its exit status.
inline int RunPiped(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  char buf[65536];
  while (read(fds[0], buf, sizeof buf) > 0) {
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Folders {
 public:
  ~Folders() {
    for (auto& [n, p] : made_) std::filesystem::remove_all(p);
  }
  const std::filesystem::path& For(int64_t lines, int64_t volumes = 300) {
    auto key = std::pair{lines, volumes};
    auto it = made_.find(key);
    if (it != made_.end()) return it->second;
    return made_[key] = MakeCatalogueFolder(lines, volumes);
  }

 private:
  std::map<std::pair<int64_t, int64_t>, std::filesystem::path> made_;
};

// Times each iteration of `body`, reports it as the iteration's time (the
// benchmark must use UseManualTime) and the best as best_ms; with a baseline
// name, also x_<baseline>: this best over the baseline's best, taken on
// `baselineSize` (the same size when negative) earlier in the run.
class BestOf {
 public:
  template <class Body>
  static double Run(benchmark::State& state, const std::string& name, Body&& body,
                    const std::string& baseline = {}, int64_t baselineSize = -1) {
    double best = 1e300;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      body();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(seconds);
      best = std::min(best, seconds);
    }
    Best()[{name, state.range(0)}] = best;
    state.counters["best_ms"] = best * 1e3;
    if (!baseline.empty()) {
      auto it = Best().find({baseline, baselineSize < 0 ? state.range(0) : baselineSize});
      if (it != Best().end()) state.counters["x_" + baseline] = best / it->second;
    }
    return best;
  }
  static std::map<std::pair<std::string, int64_t>, double>& Best() {
    static std::map<std::pair<std::string, int64_t>, double> best;
    return best;
  }
};

}  // namespace bench
