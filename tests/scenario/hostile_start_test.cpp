// Starting on a catalogue folder that holds what it should not: the user sees
// the access error's dialog, comes back to the main screen after "Ok", and
// the volume list is still there. One failure shows its dialog once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "kit/kit.h"
#include "shell/program.h"
#include "support/fixture.h"
#include "support/screen.h"

namespace {

constexpr char kIllegal[] = "An Illegal Drive Or Pathname Used - Change Drive - Pathname";

struct Case {
  const char* name;
  std::function<void(const testsupport::TempFolder&)> make;
  bool settingsReadable = true;
  const char* dialog = kIllegal;
};

// How many times a text came on the screen afresh.
int Showings(const std::vector<kit::VideoMemory>& frames, const std::string& text) {
  int count = 0;
  bool shown = false;
  for (const auto& frame : frames) {
    const bool now = testsupport::Find(frame, text).has_value();
    if (now && !shown) ++count;
    shown = now;
  }
  return count;
}

class HostileStart : public testing::TestWithParam<Case> {};

TEST_P(HostileStart, ShowsTheAccessErrorAndKeepsTheVolumes) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), "HOLIDAY        345 k     1"});
  GetParam().make(folder);
  const std::string volumes = folder.Read("GIF.VOL");

  kit::FakeClock clock;
  testsupport::RecordingBackend backend{clock};
  kit::Kit kit{backend, clock};
  dos::Dos dos{folder.Path()};
  // "Ok" on the dialog, then Esc and "Y" to quit from the main screen.
  backend.Key('O');
  backend.Key(kit::key::Esc).Keys("Y");
  shell::Program program(kit, dos, screens::MainMenuCommands().Blank());
  int code = -1;
  try {
    program.StartProgram();
  } catch (const kit::ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 0);
  // One failure, one dialog.
  EXPECT_EQ(Showings(backend.frames, GetParam().dialog), 1);
  EXPECT_TRUE(backend.FirstWith("Do You Really Want To Quit")) << "back on the main screen after Ok";
  EXPECT_EQ(folder.Read("GIF.VOL"), volumes);
  // The settings are read all the same, so a volume is read from the drive
  // they name, not from nowhere.
  if (GetParam().settingsReadable) {
    EXPECT_EQ(program.State().settings.DefaultDrive, "A:");
  }
}

void Link(const testsupport::TempFolder& f, const char* name, const std::string& to) {
  ASSERT_EQ(::symlink(to.c_str(), (f.Path() / name).c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, HostileStart,
    testing::Values(
        Case{"CatalogueOnAStickNotMounted",
             [](const auto& f) { Link(f, "GIF.CAT", (f.Path() / "stick/GIF.CAT").string()); }},
        Case{"CatalogueOnAStickNotMountedBesideTCat",
             [](const auto& f) {
               Link(f, "GIF.CAT", (f.Path() / "stick/GIF.CAT").string());
               f.WriteQuoted("T.CAT", {"SUNSET    345k  HOLIDAY    "});
             }},
        Case{"CatalogueIsAFolder", [](const auto& f) { std::filesystem::create_directory(f.Path() / "GIF.CAT"); }},
        Case{"SettingsLinkLoop",
             [](const auto& f) {
               f.WriteQuoted("GIF.CAT", {"SUNSET    345k  HOLIDAY    "});
               std::filesystem::remove(f.Path() / "GIF.CFG");
               Link(f, "GIF.CFG", "GIF.CFG");
             },
             false},
        Case{"SettingsOfThreeLines",
             [](const auto& f) {
               f.WriteQuoted("GIF.CAT", {"SUNSET    345k  HOLIDAY    "});
               f.WriteQuoted("GIF.CFG", {"A:", "", ""});
             },
             false, "Disk Drive Not Ready - Insert Disk In Drive"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
