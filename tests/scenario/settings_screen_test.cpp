// The settings screen through the main menu: what saving writes, what
// leaving without saving keeps, the pattern button, and a save that fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <memory>

#include "catalogue/lines.h"
#include "kit/kit.h"
#include "screens/main_menu.h"
#include "shell/program.h"
#include "support/fixture.h"
#include "support/full_disk.h"
#include "support/screen.h"

namespace {

using testsupport::Find;
namespace key = kit::key;

struct Session {
  testsupport::TempFolder folder;
  kit::FakeClock clock;
  testsupport::RecordingBackend backend{clock};
  kit::Kit kit{backend, clock};
  dos::Dos dos{folder.Path()};
  std::unique_ptr<shell::Program> program;

  Session() { folder.WriteQuoted("GIF.CFG", {"A:", "27", "", "27 15", "*.PCX"}); }

  // Runs the program on the keys scripted so far, then quits.
  void Run() {
    backend.Key(key::Esc).Keys("Y");
    program = std::make_unique<shell::Program>(kit, dos, screens::MainMenuCommands());
    try {
      program->StartProgram();
    } catch (const kit::ProgramExit&) {
    }
  }
  Session& Open() { backend.Keys("S"); return *this; }
  // Replaces the focused entry field's text.
  Session& Type(int width, std::string_view text) {
    backend.Key(key::Home);
    for (int i = 0; i < width; ++i) backend.Key(key::Del);
    backend.Keys(text);
    return *this;
  }
  Session& Keys(std::string_view text) { backend.Keys(text); return *this; }
  Session& Tab(int times = 1) {
    for (int i = 0; i < times; ++i) backend.Key(key::Tab);
    return *this;
  }
  // From the drive field to the buttons, where a letter chooses one.
  Session& Button(char hotKey) { Tab(4); backend.Keys(std::string(1, hotKey)); return *this; }
};

std::string Quoted(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += "\"" + line + "\"\r\n";
  return bytes;
}

TEST(SettingsScreen, SaveWritesTheFiveLinesAndReadsThemBack) {
  struct Case {
    std::string drive, code1, code2, code3;
    std::string file;
  };
  const std::string thirty = "/media/ann/CAMERA/DCIM/100ABC/";
  ASSERT_EQ(thirty.size(), 30u);
  const Case cases[] = {
      {"B:\\PICS\\", "27 15", "12", "27 120 1", Quoted({"B:\\PICS\\", "27 15", "12", "27 120 1", "*.PCX"})},
      {"", "", "", "", Quoted({"", "", "", "", "*.PCX"})},
      {thirty, "1", "2", "3", Quoted({thirty, "1", "2", "3", "*.PCX"})},
  };
  for (const Case& c : cases) {
    Session s;
    s.Open().Type(30, c.drive).Tab().Type(11, c.code1).Tab().Type(11, c.code2).Tab().Type(11, c.code3);
    s.Tab().Keys("S");
    s.Run();
    SCOPED_TRACE(c.drive);
    EXPECT_EQ(s.folder.Read("GIF.CFG"), c.file);
    const auto& settings = s.program->State().settings;
    EXPECT_EQ(settings.DefaultDrive, c.drive);
    EXPECT_EQ(settings.record.Text(1), catalogue::FixedText(c.drive, 30));
  }
}

TEST(SettingsScreen, SavingSetsThePrinterSetUpFromTheThirdCodeField) {
  Session s;
  s.Open().Tab(3).Type(11, "27 120 1").Tab().Keys("S");
  s.Run();
  EXPECT_EQ(s.program->State().settings.PrinterSetup, std::string("\x1bx\x01"));
}

TEST(SettingsScreen, PatternButtonChangesThePatternInMemoryOnly) {
  Session s;
  s.Open().Button('U');
  s.backend.Key(key::Esc);
  s.Run();
  EXPECT_EQ(s.program->State().settings.FilePattern, "*.GIF");
  EXPECT_EQ(s.folder.Read("GIF.CFG"), Quoted({"A:", "27", "", "27 15", "*.PCX"}));
  // The file type after "Type *." shows the new pattern, blinking yellow on blue.
  const kit::VideoMemory* shown = nullptr;
  for (const auto& frame : s.backend.frames)
    if (Find(frame, "Type *.GIF")) shown = &frame;
  ASSERT_NE(shown, nullptr);
  const auto at = *Find(*shown, "Type *.GIF");
  EXPECT_EQ(shown->At(at.first, at.second + 7).attr, kit::KitColor(30, 1));
  // Before the button the pattern of the file was shown.
  EXPECT_NE(s.backend.FirstWith("Type *.PCX"), nullptr);
}

TEST(SettingsScreen, EscAndCancelWriteNothingAndOnlyEscPauses) {
  struct Case { bool esc; int64_t pause; };
  for (const Case& c : {Case{true, 250}, Case{false, 0}}) {
    Session s;
    s.Open().Type(30, "C:\\NEW\\");
    if (c.esc) s.backend.Key(key::Esc);
    else s.Button('C');
    const std::string before = s.folder.Read("GIF.CFG");
    s.Run();
    EXPECT_EQ(s.folder.Read("GIF.CFG"), before) << c.esc;
    EXPECT_EQ(s.program->State().settings.DefaultDrive, "A:") << c.esc;
    // Quitting's own "No" pause is not taken: the quit question is answered Yes.
    EXPECT_EQ(s.clock.slept, c.pause) << c.esc;
  }
}

TEST(SettingsScreen, UnsavedEditsShowOnTheNextVisit) {
  Session s;
  s.Open().Type(30, "disks/WINTER99/");
  s.backend.Key(key::Esc);
  s.Open();
  s.backend.Key(key::Esc);
  s.Run();
  // The screen as each visit left it.
  std::vector<const kit::VideoMemory*> lastOfVisit;
  bool onScreen = false;
  for (const auto& frame : s.backend.frames) {
    const bool shows = Find(frame, "Default drive").has_value();
    if (shows && !onScreen) lastOfVisit.push_back(nullptr);
    if (shows) lastOfVisit.back() = &frame;
    onScreen = shows;
  }
  ASSERT_EQ(lastOfVisit.size(), 2u);
  EXPECT_TRUE(Find(*lastOfVisit[0], "[disks/WINTER99/   "));
  // Nothing was typed on the second visit: the edit came back with the screen.
  EXPECT_TRUE(Find(*lastOfVisit[1], "[disks/WINTER99/   "));
  EXPECT_EQ(s.program->State().settings.DefaultDrive, "A:");
  EXPECT_EQ(s.folder.Read("GIF.CFG"), Quoted({"A:", "27", "", "27 15", "*.PCX"}));
}

TEST(SettingsScreen, AQuoteIsRefusedAsItIsTyped) {
  Session s;
  s.Open().Type(30, "A:\"MY\"").Button('S');
  s.Run();
  EXPECT_EQ(s.program->State().settings.DefaultDrive, "A:MY");
  EXPECT_EQ(s.folder.Read("GIF.CFG"), Quoted({"A:MY", "27", "", "27 15", "*.PCX"}));
  EXPECT_GE(s.backend.beeps, 2);
}

// A printer code is one byte: a digit that would make a code above 255 is
// refused as it is typed, whatever printer code field it is in.
TEST(SettingsScreen, APrinterCodeAbove255IsRefusedAsItIsTyped) {
  struct Case { const char* typed; const char* kept; int refusals; };
  const Case cases[] = {
      {"255 0 27", "255 0 27", 0},
      {"256", "25", 1},      // the 6 is refused
      {"27 999", "27 99", 1},
      {"1000", "100", 1},
      {"27 15-", "27 15", 1},   // no sign: a code is a byte
  };
  for (int field = 2; field <= 4; ++field) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "field " << field << " typed " << c.typed);
      Session s;
      s.Open().Tab(field - 1).Type(11, c.typed).Tab(5 - field).Keys("S");
      s.Run();
      const std::string saved = s.folder.Read("GIF.CFG");
      EXPECT_NE(saved.find("\r\n\"" + std::string(c.kept) + "\"\r\n"), std::string::npos) << saved;
      EXPECT_EQ(s.backend.beeps, c.refusals);
    }
  }
}

using testsupport::FullDisk;

// Fills the disk as the save key is read: the start-up's own files are
// written by then, and only the save meets the full disk.
class FillingBackend : public testsupport::RecordingBackend {
 public:
  using RecordingBackend::RecordingBackend;
  int fillOnKey = 0;
  int skip = 0;  // keys of that value to pass first
  std::unique_ptr<FullDisk> full;
  kit::Input Read(int timeoutMs) override {
    kit::Input in = RecordingBackend::Read(timeoutMs);
    if (in.type == kit::Input::Type::Key && in.key == fillOnKey && skip-- == 0)
      full = std::make_unique<FullDisk>(0);
    return in;
  }
};

TEST(SettingsScreen, ASaveOntoAFullDiskKeepsTheOldFileWhole) {
  testsupport::TempFolder folder;
  folder.WriteQuoted("GIF.CFG", {"A:", "27", "", "27 15", "*.PCX"});
  const std::string before = folder.Read("GIF.CFG");
  kit::FakeClock clock;
  FillingBackend backend{clock};
  kit::Kit kit{backend, clock};
  dos::Dos dos{folder.Path()};
  backend.fillOnKey = 'S';
  backend.skip = 1;  // the first S opens the screen
  backend.Keys("S").Key(key::Home).Keys("B:");
  for (int i = 0; i < 4; ++i) backend.Key(key::Tab);
  backend.Keys("S");
  shell::Program program(kit, dos, screens::MainMenuCommands());
  bool ended = false;
  try {
    program.StartProgram();
  } catch (const kit::ProgramExit&) {
    ended = true;
  }
  backend.full.reset();
  ASSERT_TRUE(ended);
  // A full disk is no error the handler knows: the program ends, the old
  // settings file whole and no temporary left behind.
  EXPECT_EQ(folder.Read("GIF.CFG"), before);
  for (const auto& name : folder.Names()) EXPECT_FALSE(name.starts_with(".pictdex-")) << name;
}

}  // namespace
