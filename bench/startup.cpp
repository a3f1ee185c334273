// Start-up to the first painted main screen, for catalogues of the demo's
// size (345 lines) up to 10M lines, 300 volumes each:
//  - Process: the real program under a pseudo-terminal of 80x25, timed from
//    the fork to the moment the status line's last label reaches the
//    terminal; then it is sent SIGTERM.
//  - Headless: StartProgram on the headless kit until its first present.
//  - The parts start-up pays besides the count, each alone: the recovery
//    check, DIR > TEMP.DIR of the catalogue folder, ReadSettings, and the
//    whole ComputeStatus.
// x_<measure> is each best time over the same measure's best on the
// demo-sized catalogue in the same run.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "bench_folder.h"
#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/recovery.h"
#include "catalogue/settings.h"
#include "catalogue/status.h"
#include "dos/dos.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "screens/main_menu.h"
#include "shell/program.h"

namespace {

constexpr int64_t kDemoLines = 345;
bench::Folders folders;

std::filesystem::path ProgramPath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "pictdex";
}

// Runs the program in `folder` under a pty until `marker` has been written
// to the terminal; false when it ends or 30 s pass first.
bool StartUntilShown(const std::filesystem::path& program, const std::filesystem::path& folder,
                     const std::string& marker) {
  winsize size{25, 80, 0, 0};
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return false;
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  bool shown = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[65536];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<size_t>(n));
    shown = seen.find(marker) != std::string::npos;
  }
  kill(child, SIGTERM);
  // Drain what it writes while restoring the terminal, so that it never blocks.
  for (int status; waitpid(child, &status, WNOHANG) == 0;) {
    pollfd p{master, POLLIN, 0};
    char buffer[4096];
    if (poll(&p, 1, 10) > 0 && read(master, buffer, sizeof buffer) <= 0) {
      waitpid(child, &status, 0);
      break;
    }
  }
  close(master);
  return shown;
}

void BM_Process(benchmark::State& state) {
  const auto program = ProgramPath();
  const auto& folder = folders.For(state.range(0));
  bool ok = true;
  bench::BestOf::Run(state, "process", [&] { ok = StartUntilShown(program, folder, "Bytes #") && ok; },
                     "process", kDemoLines);
  if (!ok) state.SkipWithError("the status line never appeared");
}

// The headless kit, stopped at the first screen it presents.
struct FirstPresent {};
class StopAtFirstPresent : public kit::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Present(const kit::VideoMemory&, const kit::CursorState&) override { throw FirstPresent{}; }
};

void BM_Headless(benchmark::State& state) {
  const auto& folder = folders.For(state.range(0));
  bench::BestOf::Run(
      state, "headless",
      [&] {
        kit::FakeClock clock;
        StopAtFirstPresent backend(clock);
        kit::Kit kit(backend, clock);
        dos::Dos dos(folder);
        shell::Program program(kit, dos, screens::MainMenuCommands());
        try {
          program.StartProgram();
        } catch (const FirstPresent&) {
        }
      },
      "headless", kDemoLines);
}

// One part of start-up alone, on a view of the folder as the program has.
template <class Part>
void TimePart(benchmark::State& state, const std::string& name, Part&& part) {
  dos::Dos dos(folders.For(state.range(0)));
  catalogue::CatalogueFiles files(dos);
  bench::BestOf::Run(state, name, [&] { part(dos, files); }, name, kDemoLines);
}

void BM_Recovery(benchmark::State& state) {
  TimePart(state, "recovery", [](dos::Dos& dos, catalogue::CatalogueFiles&) { catalogue::RecoverCatalogueFiles(dos); });
}
void BM_FolderListing(benchmark::State& state) {
  TimePart(state, "listing", [](dos::Dos& dos, catalogue::CatalogueFiles&) {
    benchmark::DoNotOptimize(dos.TryDir("", ""));
  });
}
void BM_ReadSettings(benchmark::State& state) {
  TimePart(state, "settings", [](dos::Dos&, catalogue::CatalogueFiles& files) {
    context::Settings settings;
    catalogue::ReadSettings(files, settings);
  });
}
void BM_ComputeStatus(benchmark::State& state) {
  TimePart(state, "status", [](dos::Dos&, catalogue::CatalogueFiles& files) {
    context::CatalogueStatus status;
    context::Settings settings;
    catalogue::ComputeStatus(0, files, status, settings);
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {kDemoLines, int64_t{10'000}, int64_t{100'000}, int64_t{1'000'000}, int64_t{10'000'000}}) b->Arg(n);
  b->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Process)->Apply(Sizes);
BENCHMARK(BM_Headless)->Apply(Sizes);
BENCHMARK(BM_ComputeStatus)->Apply(Sizes);
BENCHMARK(BM_FolderListing)->Apply(Sizes);
BENCHMARK(BM_ReadSettings)->Apply(Sizes);
BENCHMARK(BM_Recovery)->Apply(Sizes);

BENCHMARK_MAIN();
