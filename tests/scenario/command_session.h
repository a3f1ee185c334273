#pragma once
// The whole program on the headless kit with its own commands, run from the
// main menu by scripted keys, and the screen as it stood each time the
// program took a key: what the person saw when pressing it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/lines.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "screens/main_menu.h"
#include "shell/program.h"
#include "support/fixture.h"
#include "support/screen.h"

namespace scenario {

class KeyedBackend : public kit::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Present(const kit::VideoMemory& video, const kit::CursorState& cursor) override {
    last = video;
    for (const std::string& text : watch)
      if (!seen.count(text) && testsupport::Find(video, text)) seen.emplace(text, video);
    HeadlessBackend::Present(video, cursor);
  }
  kit::Input Read(int timeoutMs) override {
    const kit::Input in = HeadlessBackend::Read(timeoutMs);
    if (in.type == kit::Input::Type::Key) {
      atKey.push_back(last);
      if (onKey) onKey(atKey.size() - 1);
    }
    return in;
  }
  // The screen when key `n` (from 0) was taken.
  const kit::VideoMemory& AtKey(size_t n) const { return atKey.at(n); }

  kit::VideoMemory last;
  std::vector<kit::VideoMemory> atKey;
  // The first screen presented with each watched text on it.
  std::vector<std::string> watch;
  std::map<std::string, kit::VideoMemory> seen;
  std::function<void(size_t key)> onKey;  // after key n was taken
};

inline std::optional<std::vector<uint8_t>> BuiltFile(std::string_view name) {
  std::ifstream in(std::string(PICTDEX_BUILD_DIR) + "/" + std::string(name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Where row 1, column 1 of a command screen's window stands on the screen,
// less one: window position (row, column) is screen (top + row, left + column).
struct Origin {
  int top = 0, left = 0;
};
inline Origin ScreenOrigin(int topic) {
  kit::FakeClock clock;
  kit::HeadlessBackend backend(clock);
  kit::Kit kit(backend, clock);
  kit.SetFileSource(BuiltFile);
  kit.KitStart();
  kit.KitHelpScreen(topic, resources::HelpRequest{});
  const kit::Window& w = kit.WindowAt(kit.CurrentWindow());
  return {w.row, w.column};
}

struct Session {
  testsupport::TempFolder folder;
  kit::FakeClock clock;
  KeyedBackend backend{clock};
  kit::Kit kit{backend, clock};
  dos::Dos dos{folder.Path()};
  std::unique_ptr<shell::Program> program;

  Session() { folder.WriteDefaultSettings(); }

  // Starts the program and runs the script; the program must end by the
  // quit question at its end (Esc, Y), which the caller scripts.
  void Run() {
    program = std::make_unique<shell::Program>(kit, dos, screens::MainMenuCommands());
    try {
      program->StartProgram();
    } catch (const kit::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 0);
      return;
    } catch (const kit::ScriptExhausted&) {
      ADD_FAILURE() << "the program waited for more keys than the script has";
    }
  }
  void Quit() { backend.Key(kit::key::Esc).Keys("Y"); }

  // A catalogue of `volumes` as the program leaves one: GIF.VOL with its
  // header line and a line per volume, GIF.CAT sorted.
  struct Volume {
    std::string name;
    std::vector<std::string> files;  // base names, 12,345 bytes each
  };
  void WriteCatalogue(const std::vector<Volume>& volumes) {
    std::vector<std::string> catalogue, volumeLines{catalogue::HeaderLine()};
    for (const Volume& v : volumes) {
      for (const std::string& f : v.files) catalogue.push_back(catalogue::CatalogueLine(f, 12345, v.name));
      volumeLines.push_back(catalogue::VolumeLine(v.name, 12 * static_cast<int64_t>(v.files.size()),
                                                  static_cast<int64_t>(v.files.size())));
    }
    std::sort(catalogue.begin(), catalogue.end());
    std::sort(volumeLines.begin(), volumeLines.end());
    folder.WriteQuoted("GIF.CAT", catalogue);
    folder.WriteQuoted("GIF.VOL", volumeLines);
  }
};

// `count` names VOL001, VOL002, ... with no files.
inline std::vector<Session::Volume> NumberedVolumes(int count) {
  std::vector<Session::Volume> volumes;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "VOL%03d", i);
    volumes.push_back({name, {}});
  }
  return volumes;
}

}  // namespace scenario
