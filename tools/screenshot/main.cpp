// pictdex-screenshot: renders the program's own screens into the SVG
// pictures of the README. The real program runs on the headless kit with a
// small demo catalogue and a fixed date and time, driven by a key script.
//   pictdex-screenshot render DIR   writes the pictures into DIR
//   pictdex-screenshot check DIR    fails when the pictures in DIR are stale
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "screens/main_menu.h"
#include "shell/program.h"
#include "tools/screenshot/svg.h"

namespace {

namespace fs = std::filesystem;

class LastFrame : public kit::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Present(const kit::VideoMemory& video, const kit::CursorState& cursor) override {
    last = video;
    HeadlessBackend::Present(video, cursor);
  }
  kit::VideoMemory last;
};

void WriteQuoted(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary);
  for (const auto& line : lines) out << '"' << line << "\"\r\n";
}

// Two volumes catalogued, as reading two disks would have left them.
void MakeDemoCatalogue(const fs::path& folder) {
  WriteQuoted(folder / "GIF.CFG", {"disks/SUMMER98/", "", "", "27 15", "*.GIF"});
  WriteQuoted(folder / "GIF.CAT",
              {"AUTUMN    123k  FAMILY     ", "BIRTHDAY  456k  FAMILY     ", "BRIDGE    111k  TRAVEL     ",
               "CHURCH    222k  TRAVEL     ", "GRANDMA    78k  FAMILY     ", "MOUNTAIN  333k  TRAVEL     ",
               "PARTY     234k  FAMILY     ", "RIVER      44k  TRAVEL     ", "VALLEY    555k  TRAVEL     "});
  WriteQuoted(folder / "GIF.VOL",
              {std::string(26, ' '), "FAMILY        891 k     4", "TRAVEL       1265 k     5"});
}

// The screen the program shows once it has taken `keys` and waits for more.
std::optional<kit::VideoMemory> ScreenAfter(std::string_view keys) {
  std::string tmpl = (fs::temp_directory_path() / "pictdex-shot-XXXXXX").string();
  fs::path folder = mkdtemp(tmpl.data());
  MakeDemoCatalogue(folder);
  std::optional<kit::VideoMemory> shown;
  {
    kit::FakeClock clock;
    LastFrame backend(clock);
    backend.Keys(keys);
    kit::Kit kit(backend, clock);
    dos::Dos dos(folder);
    shell::Program program(kit, dos, screens::MainMenuCommands());
    try {
      program.StartProgram();
    } catch (const kit::ScriptExhausted&) {
      shown = backend.last;
    } catch (const kit::ProgramExit&) {
      // The script quit the program: there is no screen to picture.
    }
  }
  fs::remove_all(folder);
  return shown;
}

struct Picture {
  const char* file;
  const char* keys;
};
// 'S' is the main menu's hot key of the settings screen.
constexpr Picture kPictures[] = {{"main-screen.svg", ""}, {"settings-screen.svg", "S"}};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "render" && mode != "check") {
    std::fprintf(stderr, "usage: pictdex-screenshot render|check DIR\n");
    return 2;
  }
  const fs::path dir = argv[2];
  int stale = 0;
  for (const auto& p : kPictures) {
    auto screen = ScreenAfter(p.keys);
    if (!screen) {
      std::fprintf(stderr, "pictdex-screenshot: the program ended before showing %s\n", p.file);
      return 2;
    }
    std::string svg = screenshot::ScreenSvg(*screen);
    if (mode == "render") {
      fs::create_directories(dir);
      std::ofstream(dir / p.file, std::ios::binary) << svg;
    } else if (ReadFile(dir / p.file) != svg) {
      std::fprintf(stderr, "%s is stale: run `make docs` and commit it\n", (dir / p.file).c_str());
      ++stale;
    }
  }
  return stale ? 1 : 0;
}
