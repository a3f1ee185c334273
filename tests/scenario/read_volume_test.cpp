// Reading a disk into the catalogue from the main menu, on the headless kit:
// the files it leaves, what the read-volume screen shows, the refusal, the
// pages of new files, a drive that is not ready, and the default drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "catalogue/lines.h"
#include "kit/kit.h"
#include "screens/main_menu.h"
#include "screens/read_volume.h"
#include "shell/program.h"
#include "support/fixture.h"
#include "support/fat_image.h"
#include "support/hostile_disk.h"
#include "support/screen.h"

namespace {

using testsupport::Find;
using testsupport::TextAt;

// The read-volume window's interior starts at screen row 3, column 4.
constexpr int kTop = 2, kLeft = 3;
constexpr const char* kRefusal = "Volume Is Already In Catalog - Delete Or Re-Name Volume";
constexpr const char* kNextPage = " -  Press Any Key  - ";
constexpr const char* kDone = " -  Press Any Key - ";

std::string Quoted(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += "\"" + line + "\"\r\n";
  return bytes;
}

const std::string kHeader(26, ' ');

std::string FixedWidth(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Also keeps the screen as it stood at each wait for a key alone (the
// prompts of the listing), where the screen waits with no idle events.
class PromptRecorder : public testsupport::RecordingBackend {
 public:
  using RecordingBackend::RecordingBackend;
  kit::Input Read(int timeoutMs) override {
    if (timeoutMs < 0 && !frames.empty()) atKeyWait.push_back(frames.back());
    return RecordingBackend::Read(timeoutMs);
  }
  void Beep() override {
    if (!atBeep) atBeep = last;
    RecordingBackend::Beep();
  }
  std::vector<kit::VideoMemory> atKeyWait;
  std::optional<kit::VideoMemory> atBeep;  // the terminal when the bell first rang
};

struct Session {
  testsupport::TempFolder folder;
  kit::FakeClock clock;
  PromptRecorder backend{clock};
  kit::Kit kit{backend, clock};
  dos::Dos dos{folder.Path()};
  std::unique_ptr<shell::Program> program;

  explicit Session(const std::string& drive = "disks/HOLIDAY/") {
    folder.WriteQuoted("GIF.CFG", {drive, "", "", "", "*.GIF"});
  }
  // A disk: a folder of files of the given sizes.
  void Disk(const std::string& name, const std::vector<std::pair<std::string, uintmax_t>>& files) {
    const auto dir = folder.Path() / "disks" / name;
    std::filesystem::create_directories(dir);
    for (const auto& [file, size] : files) {
      std::ofstream(dir / file, std::ios::binary).put('G');
      std::filesystem::resize_file(dir / file, size);
    }
  }
  // From the main menu into the read-volume screen; `keys` there, then Esc
  // back to the main menu (unless the keys left the screen) and the program ended.
  int Run(const std::function<void(kit::HeadlessBackend&)>& keys, bool leaveScreen = true) {
    backend.Keys("R");
    keys(backend);
    if (leaveScreen) backend.Key(kit::key::Esc);
    backend.Key(kit::key::Esc).Keys("Y");
    program = std::make_unique<shell::Program>(kit, dos, screens::MainMenuCommands());
    try {
      program->StartProgram();
    } catch (const kit::ProgramExit& exit) {
      return exit.code;
    }
  }
  std::vector<std::string> Names() const { return folder.Names(); }
};

// Screen text at a position inside the read-volume window.
std::string InWindow(const kit::VideoMemory& video, int row, int column, int length) {
  return TextAt(video, kTop + row, kLeft + column, length);
}
int AttrInWindow(const kit::VideoMemory& video, int row, int column) {
  return video.At(kTop + row, kLeft + column).attr;
}

const kit::VideoMemory* LastWith(const std::vector<kit::VideoMemory>& frames, const std::string& text) {
  for (size_t i = frames.size(); i-- > 0;)
    if (Find(frames[i], text)) return &frames[i];
  return nullptr;
}

// ---- the files a read leaves -------------------------------------------

struct AddCase {
  const char* what;
  std::vector<std::string> catalogue;  // before; empty: no GIF.CAT
  std::vector<std::string> volumes;
  std::vector<std::string> expectedCatalogue;
  std::vector<std::string> expectedVolumes;
  const char* status;  // row 25 from column 4 after the add
};

TEST(ReadVolume, LeavesBothFilesExactlyAsExpected) {
  const std::vector<std::string> family{"AUTUMN    123k  FAMILY     ", "CASTLE     98k  FAMILY     ",
                                        "ZOO       456k  FAMILY     "};
  const AddCase cases[] = {
      {"first volume ever",
       {},
       {kHeader},
       {"BEACH      12k  HOLIDAY    ", "BIG       1.2M  HOLIDAY    ", "CASTLE      1k  HOLIDAY    ",
        "SUNSET    345k  HOLIDAY    ", "TINY         k  HOLIDAY    "},
       {kHeader, "HOLIDAY       1558 k     5"},
       "Vol # 1     Files # 5      Bytes # 1.5 M"},
      {"merged into a catalogue",
       family,
       {kHeader, "FAMILY         677 k     3"},
       {"AUTUMN    123k  FAMILY     ", "BEACH      12k  HOLIDAY    ", "BIG       1.2M  HOLIDAY    ",
        "CASTLE      1k  HOLIDAY    ", "CASTLE     98k  FAMILY     ", "SUNSET    345k  HOLIDAY    ",
        "TINY         k  HOLIDAY    ", "ZOO       456k  FAMILY     "},
       {kHeader, "FAMILY         677 k     3", "HOLIDAY       1558 k     5"},
       "Vol # 2     Files # 8      Bytes # 2.2 M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session run;
    // Files the pattern leaves out, a sub-folder named like a picture.
    run.Disk("HOLIDAY", {{"SUNSET.GIF", 345678}, {"BEACH.GIF", 12000}, {"TINY.GIF", 999},
                         {"BIG.GIF", 1234567}, {"castle.gif", 1000}, {"NOTES.TXT", 100}});
    std::filesystem::create_directories(run.folder.Path() / "disks/HOLIDAY/SUB.GIF");
    if (!c.catalogue.empty()) run.folder.WriteQuoted("GIF.CAT", c.catalogue);
    run.folder.WriteQuoted("GIF.VOL", c.volumes);

    ASSERT_EQ(run.Run([](auto& keys) { keys.Keys("R").Key(kit::key::Enter); }), 0);

    EXPECT_EQ(run.folder.Read("GIF.CAT"), Quoted(c.expectedCatalogue));
    EXPECT_EQ(run.folder.Read("GIF.VOL"), Quoted(c.expectedVolumes));
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"GIF.CAT", "GIF.CFG", "GIF.DB", "GIF.VOL", "disks"}));
    EXPECT_EQ(run.program->State().status.CatalogueExists, 1);
    // The status line as the final prompt shows it.
    const kit::VideoMemory* done = run.backend.FirstWith(kDone);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(TextAt(*done, 25, 4, 40), c.status);
    EXPECT_EQ(InWindow(*done, 3, 50, 21), "   * HOLIDAY     *   ");
    EXPECT_EQ(InWindow(*done, 6, 50, 20), " For Selection Menu ");
    EXPECT_EQ(AttrInWindow(*done, 5, 50), kit::KitColor(15, 6));
    // The tone of the end (the terminal can only ring its bell).
    EXPECT_EQ(run.backend.beeps, 1);
  }
}

TEST(ReadVolume, FilesOnScreenAreSortedAndTheMenuTurnStartsAfresh) {
  // The listing goes by 8.3 name (PIC.BMP before PIC.GIF); the catalogue by
  // line, so the smaller PIC.GIF comes first.
  Session run;
  run.folder.WriteQuoted("GIF.CFG", {"disks/HOLIDAY/", "", "", "", "*.*"});
  run.Disk("HOLIDAY", {{"ZEBRA.GIF", 5000}, {"PIC.BMP", 9000}, {"PIC.GIF", 5000}, {"APE.GIF", 7000}});
  ASSERT_EQ(run.Run([](auto& keys) { keys.Keys("R").Key(kit::key::Enter); }), 0);

  const kit::VideoMemory* done = run.backend.FirstWith(kDone);
  ASSERT_NE(done, nullptr);
  const char* expected[] = {"APE         7k", "PIC         5k", "PIC         9k", "ZEBRA       5k"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(InWindow(*done, 8 + i, 6, 14), expected[i]);
    EXPECT_EQ(AttrInWindow(*done, 8 + i, 6), kit::KitColor(1, 7));
  }
  EXPECT_EQ(InWindow(*done, 2, 50, 21), " Listing Disk Volume ");
  // After the key the file area is clear and the message area back to its prompt.
  const kit::VideoMemory* again = LastWith(run.backend.frames, "Enter Selection");
  ASSERT_NE(again, nullptr);
  for (int row = 8; row <= 18; ++row) EXPECT_EQ(InWindow(*again, row, 6, 67), std::string(67, ' ')) << row;
  for (int row = 3; row <= 6; ++row) EXPECT_EQ(InWindow(*again, row, 50, 22), std::string(22, ' ')) << row;
  EXPECT_EQ(InWindow(*again, 2, 50, 18), "<= Enter Selection");
  EXPECT_EQ(AttrInWindow(*again, 2, 50), kit::KitColor(20, 7));
}

TEST(ReadVolume, CataloguedLabelIsRefusedAndNothingChanges) {
  Session run;
  run.Disk("HOLIDAY", {{"SUNSET.GIF", 345678}});
  const std::vector<std::string> cat{"SUNSET    345k  HOLIDAY    "};
  const std::vector<std::string> vol{kHeader, "HOLIDAY        345 k     1"};
  run.folder.WriteQuoted("GIF.CAT", cat);
  run.folder.WriteQuoted("GIF.VOL", vol);
  ASSERT_EQ(run.Run([](auto& keys) { keys.Keys("R").Keys("O"); }), 0);

  const kit::VideoMemory* refused = run.backend.FirstWith(kRefusal);
  ASSERT_NE(refused, nullptr);
  const auto at = Find(*refused, kRefusal);
  EXPECT_EQ(refused->At(at->first, at->second).attr, kit::KitColor(15, 4));
  EXPECT_TRUE(Find(*refused, "Ok"));
  EXPECT_EQ(InWindow(*refused, 3, 50, 21), "   * HOLIDAY     *   ");
  EXPECT_EQ(run.backend.beeps, 1);
  EXPECT_EQ(run.folder.Read("GIF.CAT"), Quoted(cat));
  EXPECT_EQ(run.folder.Read("GIF.VOL"), Quoted(vol));
  EXPECT_EQ(run.Names(), (std::vector<std::string>{"GIF.CAT", "GIF.CFG", "GIF.VOL", "disks"}));
  EXPECT_FALSE(run.backend.FirstWith(kDone));
  // The screen's next turn: the status line as it was.
  const kit::VideoMemory* after = LastWith(run.backend.frames, "Enter Selection");
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(Find(*after, kRefusal));
  EXPECT_EQ(TextAt(*after, 25, 4, 7), "Vol # 1");
}

TEST(ReadVolume, HostileDiskNamesReachTheScreenAsPlainText) {
  // The settings file cannot hold a quote; the label gets a comma and a blank.
  Session run("disks/odd, disk!/");
  const int pictures = testsupport::MakeHostileDisk(run.folder.Path() / "disks" / "odd, disk!");
  ASSERT_EQ(run.Run([](auto& keys) { keys.Keys("R").Key(kit::key::Enter); }), 0);
  const kit::VideoMemory* done = run.backend.FirstWith(kDone);
  ASSERT_NE(done, nullptr);
  int shown = 0;
  for (int slot = 0; slot < 44; ++slot) {
    const std::string entry = InWindow(*done, 8 + slot % 11, 6 + 17 * (slot / 11), 14);
    if (entry == std::string(14, ' ')) continue;
    ++shown;
    for (unsigned char c : entry) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << slot << ": " << entry;
  }
  EXPECT_EQ(shown, pictures);
  for (unsigned char c : InWindow(*done, 3, 50, 21)) EXPECT_TRUE(c >= 0x20 && c < 0x7F);
  EXPECT_EQ(run.backend.beeps, 1);  // the tone alone: no error on the way
}

// ---- what reaches the terminal while the work goes on --------------------

TEST(ReadVolume, EachMessageIsOnTheTerminalBeforeItsWorkStartsAndTheToneAfterTheScreen) {
  Session run("A:");
  std::vector<std::pair<std::string, uintmax_t>> files;
  for (int i = 1; i <= 30; ++i) files.push_back({"P" + std::to_string(100 + i) + ".GIF", 5000});
  run.Disk("HOLIDAY", files);
  run.folder.WriteQuoted("GIF.CAT", {"AUTUMN    123k  FAMILY     "});
  run.folder.WriteQuoted("GIF.VOL", {kHeader, "FAMILY         123 k     1"});
  // The terminal as it stood when the drive was looked at, and when each
  // file of the add was begun: the journal, the catalogue, the volume file.
  std::vector<kit::VideoMemory> atLook, atOpen;
  run.dos.SetMediaFinder([&] {
    atLook.push_back(run.backend.last);
    return std::vector<std::filesystem::path>{run.folder.Path() / "disks" / "HOLIDAY"};
  });
  run.dos.SetFaultHook([&](std::string_view step) {
    if (step == "open") atOpen.push_back(run.backend.last);
  });
  ASSERT_EQ(run.Run([](auto& keys) { keys.Keys("R").Key(kit::key::Enter); }), 0);

  ASSERT_EQ(atLook.size(), 1u);
  EXPECT_EQ(InWindow(atLook[0], 2, 50, 21), " Reading Disk Volume ");
  EXPECT_EQ(InWindow(atLook[0], 5, 50, 20), std::string(20, ' '));
  ASSERT_EQ(atOpen.size(), 3u);
  EXPECT_EQ(InWindow(atOpen[0], 5, 50, 20), std::string(20, ' '));
  for (size_t merge = 1; merge < 3; ++merge) {
    SCOPED_TRACE(merge);
    EXPECT_EQ(InWindow(atOpen[merge], 5, 50, 20), " Saving and Sorting ");
    EXPECT_EQ(AttrInWindow(atOpen[merge], 5, 50), kit::KitColor(30, 1));
    EXPECT_EQ(InWindow(atOpen[merge], 6, 50, 20), "      GIF.CAT       ");
  }
  // How far it came, in the row between the volume's name and the merge's
  // message, and gone again when the screen says it is done.
  const kit::VideoMemory* reading = run.backend.FirstWith(" Files Read");
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(InWindow(*reading, 4, 50, 21), FixedWidth(" 1 Files Read", 21));
  EXPECT_EQ(AttrInWindow(*reading, 4, 50), kit::KitColor(11, 0));
  const kit::VideoMemory* merging = run.backend.FirstWith(" Lines Merged");
  ASSERT_NE(merging, nullptr);
  EXPECT_EQ(InWindow(*merging, 5, 50, 20), " Saving and Sorting ");
  EXPECT_EQ(AttrInWindow(*merging, 4, 50), kit::KitColor(14, 1));
  const kit::VideoMemory* done = run.backend.FirstWith(kDone);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(InWindow(*done, 4, 50, 22), std::string(22, ' '));
  // The tone sounds over the new status line, not over the old screen.
  ASSERT_TRUE(run.backend.atBeep.has_value());
  EXPECT_EQ(TextAt(*run.backend.atBeep, 25, 4, 7), "Vol # 2");
  EXPECT_EQ(InWindow(*run.backend.atBeep, 5, 50, 20), " Saving and Sorting ");
}

// ---- pages of 44 ---------------------------------------------------------

TEST(ReadVolume, FortyFourFilesFillOnePageAndTheFortyFifthStartsTheNext) {
  for (int count : {44, 45, 89}) {
    SCOPED_TRACE(count);
    Session run;
    std::vector<std::pair<std::string, uintmax_t>> files;
    for (int i = 1; i <= count; ++i) files.push_back({"F" + std::to_string(100 + i) + ".GIF", 2000u + i * 1000u});
    run.Disk("HOLIDAY", files);
    const int pages = (count + 43) / 44;
    ASSERT_EQ(run.Run([&](auto& keys) {
      keys.Keys("R");
      for (int p = 1; p < pages; ++p) keys.Keys(" ");
      keys.Key(kit::key::Enter);
    }), 0);

    const auto entry = [](int i) {  // F101 has 3k, F102 4k, ...
      std::string k = std::to_string(2 + i);
      return "F" + std::to_string(100 + i) + std::string(6, ' ') + std::string(3 - k.size(), ' ') + k + "k";
    };
    // Every page as its prompt shows it: entries down four columns of 11.
    int shownPages = 0;
    for (const auto& frame : run.backend.atKeyWait) {
      const bool more = Find(frame, kNextPage).has_value();
      if (!more && !Find(frame, kDone)) continue;  // a dialog's or the main menu's wait
      const int first = shownPages * 44 + 1;
      const int last = std::min(count, first + 43);
      for (int i = first; i <= last; ++i) {
        const int slot = i - first;
        EXPECT_EQ(InWindow(frame, 8 + slot % 11, 6 + 17 * (slot / 11), 14), entry(i)) << i;
      }
      // What the page does not fill is blank.
      for (int slot = last - first + 1; slot < 44; ++slot)
        EXPECT_EQ(InWindow(frame, 8 + slot % 11, 6 + 17 * (slot / 11), 14), std::string(14, ' ')) << slot;
      EXPECT_EQ(more, last < count);
      if (more) {
        EXPECT_EQ(InWindow(frame, 6, 50, 21), " To Continue Listing ");
        EXPECT_EQ(AttrInWindow(frame, 5, 50), kit::KitColor(14, 4));
      }
      ++shownPages;
    }
    EXPECT_EQ(shownPages, pages);
  }
}

// ---- a drive that is not ready -------------------------------------------

TEST(ReadVolume, DriveNotReadyShowsErrorSixtyTwoAndTheDiskIsReadOnceItIsIn) {
  for (int answer : std::initializer_list<int>{'O', 'E', kit::key::Esc}) {
    SCOPED_TRACE(answer);
    Session run("A:");
    run.Disk("CAMERA", {{"SUNSET.GIF", 345678}, {"BEACH.GIF", 12000}});
    int asked = 0;
    const auto medium = run.folder.Path() / "disks" / "CAMERA";
    // No medium at the first listing; the user puts it in before answering.
    run.dos.SetMediaFinder([&]() -> std::vector<std::filesystem::path> {
      return ++asked == 1 ? std::vector<std::filesystem::path>{} : std::vector{medium};
    });
    run.folder.WriteQuoted("GIF.VOL", {kHeader});
    ASSERT_EQ(run.Run([&](auto& keys) {
      keys.Keys("R").Key(answer);
      if (answer == 'O') keys.Key(kit::key::Enter);
    }, answer == 'O'), 0);

    const kit::VideoMemory* dialog = run.backend.FirstWith("Disk Drive Not Ready - Insert Disk In Drive");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Find(*dialog, "Ok, Disk In Drive"));
    EXPECT_TRUE(Find(*dialog, "Exit / Cancel"));
    if (answer == 'O') {
      EXPECT_EQ(run.folder.Read("GIF.VOL"), Quoted({kHeader, "CAMERA         357 k     2"}));
      EXPECT_EQ(run.folder.Read("GIF.CAT"),
                Quoted({"BEACH      12k  CAMERA     ", "SUNSET    345k  CAMERA     "}));
      const kit::VideoMemory* done = run.backend.FirstWith(kDone);
      ASSERT_NE(done, nullptr);
      // No window of the error is left over the screen.
      EXPECT_FALSE(Find(*done, "Disk Drive Not Ready"));
    } else {
      EXPECT_FALSE(run.folder.Has("GIF.CAT"));
      EXPECT_EQ(run.folder.Read("GIF.VOL"), Quoted({kHeader}));
      // Back on the main screen: the Esc after it asked whether to quit.
      EXPECT_TRUE(run.backend.FirstWith("Do You Really Want To Quit"));
    }
    // No listing or other temporary file is left, whatever the answer.
    std::vector<std::string> expected{"GIF.CFG", "GIF.VOL", "disks"};
    if (answer == 'O') expected = {"GIF.CAT", "GIF.CFG", "GIF.DB", "GIF.VOL", "disks"};
    EXPECT_EQ(run.Names(), expected);
  }
}

// ---- the default drive ----------------------------------------------------

TEST(ReadVolume, ChangedDriveIsReadAndLastsUntilTheNextStatusComputation) {
  Session run;
  run.Disk("HOLIDAY", {{"SUNSET.GIF", 345678}});
  run.Disk("OTHER", {{"TREE.GIF", 5000}});
  ASSERT_EQ(run.Run([](auto& keys) {
    keys.Keys("C").Keys("disks/OTHER/").Key(kit::key::Enter);  // changed
    keys.Keys("C").Key(kit::key::Esc);                           // cancelled
    keys.Keys("R").Key(kit::key::Enter);                         // reads OTHER
    keys.Keys("R").Key(kit::key::Enter);                         // GIF.CFG's drive again
  }), 0);
  EXPECT_EQ(run.folder.Read("GIF.VOL"),
            Quoted({kHeader, "HOLIDAY        345 k     1", "OTHER            5 k     1"}));
  const kit::VideoMemory* changed = run.backend.FirstWith("Default Drive = disks/OTHER/");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(InWindow(*changed, 5, 6, 28), "Default Drive = disks/OTHER/");
  EXPECT_EQ(AttrInWindow(*changed, 5, 6), kit::KitColor(1, 7));
  EXPECT_GE(run.clock.slept, 250);  // the pause of the cancelled form
  EXPECT_EQ(run.program->State().settings.DefaultDrive, "disks/HOLIDAY/");
}

TEST(ReadVolume, BlankDriveFieldKeepsTheDriveAndTheFieldOpensBlank) {
  Session run;
  run.Disk("HOLIDAY", {{"SUNSET.GIF", 345678}});
  run.Disk("OTHER", {{"TREE.GIF", 5000}});
  ASSERT_EQ(run.Run([](auto& keys) {
    keys.Keys("C").Keys("disks/OTHER/").Key(kit::key::Enter);
    keys.Keys("C").Key(kit::key::Enter);  // 22 blanks
    keys.Keys("C").Key(kit::key::Esc);
  }), 0);
  EXPECT_EQ(run.program->State().settings.DefaultDrive, "disks/OTHER/");
  // Each time the form opens its field is blank, whatever was typed before.
  int opened = 0;
  bool open = false;
  for (const auto& frame : run.backend.frames) {
    const bool shown = Find(frame, "Drive or folder to read from:").has_value();
    if (shown && !open) {
      ++opened;
      EXPECT_TRUE(Find(frame, "[" + std::string(22, ' ') + "]")) << "form " << opened;
    }
    open = shown;
  }
  EXPECT_EQ(opened, 3);
  EXPECT_TRUE(run.backend.FirstWith("Default Drive = disks/OTHER/  "));
}

// A settings file cut short after its printer codes stops at its fourth
// line: the dialog of a drive not ready, and the drive of its first line
// still stands on each screen that shows it.
TEST(ShortSettingsFile, TheDriveReadBeforeTheCutStillShows) {
  struct Case {
    const char* screen;
    const char* menuKey;
    const char* shown;
  } cases[] = {
      {"ReadVolume", "R", "Default Drive = disks/HOLIDAY/"},
      {"Settings", "S", "[disks/HOLIDAY/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Session run;
    run.folder.WriteQuoted("GIF.CFG", {"disks/HOLIDAY/", "27", "15"});
    run.backend.Keys("E").Keys(c.menuKey).Key(kit::key::Esc).Key(kit::key::Esc).Keys("Y");
    run.program = std::make_unique<shell::Program>(run.kit, run.dos, screens::MainMenuCommands());
    try {
      run.program->StartProgram();
    } catch (const kit::ProgramExit&) {
    }
    EXPECT_TRUE(run.backend.FirstWith("Disk Drive Not Ready - Insert Disk In Drive"));
    EXPECT_TRUE(run.backend.FirstWith(c.shown));
    EXPECT_EQ(run.program->State().settings.DefaultDrive, "disks/HOLIDAY/");
  }
}

TEST(DefaultDriveText, RunsUpToTheFrameAndKeepsTheEndOfALongerDrive) {
  struct Case {
    std::string drive, shown;
  } cases[] = {
      {"A:", "A:" + std::string(25, ' ')},
      {"", std::string(27, ' ')},
      {std::string(27, 'x'), std::string(27, 'x')},
      {std::string(28, 'x'), "..." + std::string(24, 'x')},
      {"/media/ann/CAMERA/DCIM/100CANON/", "...nn/CAMERA/DCIM/100CANON/"},
      {"/home/ann/pictures/scans/holiday-1998/", "...ures/scans/holiday-1998/"},
  };
  for (const auto& c : cases) {
    std::string shown = screens::DefaultDriveText(c.drive);
    EXPECT_EQ(shown, c.shown) << c.drive;
  }
}

}  // namespace

// ---- a disk kept as an image file ------------------------------------------

namespace {

TEST(ReadVolume, AnImagePathInTheDriveFormReadsTheImagesVolume) {
  Session run;
  testsupport::FatImage image(run.folder.Path() / "floppies/DISK07.IMG", 12, "SUMMER");
  image.Copy("Beach at noon.GIF", 2500).Copy("Beach at night.GIF", 3500).Copy("NOTES.TXT", 10);
  ASSERT_TRUE(image.Ok());
  run.folder.WriteQuoted("GIF.VOL", {kHeader});
  ASSERT_EQ(run.Run([](auto& keys) {
    keys.Keys("C").Keys("floppies/DISK07.IMG/").Key(kit::key::Enter);
    keys.Keys("R").Key(kit::key::Enter);
  }), 0);
  // The disk's own names: BEACHA~1 is the noon picture, copied first.
  EXPECT_EQ(run.folder.Read("GIF.CAT"),
            Quoted({"BEACHA~1    2k  SUMMER     ", "BEACHA~2    3k  SUMMER     "}));
  EXPECT_EQ(run.folder.Read("GIF.VOL"), Quoted({kHeader, "SUMMER           5 k     2"}));
  const kit::VideoMemory* done = run.backend.FirstWith(kDone);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(InWindow(*done, 3, 50, 21), "   * SUMMER      *   ");
  EXPECT_EQ(InWindow(*done, 8, 6, 14), "BEACHA~1    2k");
}

TEST(ReadVolume, ADamagedImageIsADriveNotReadyAndNothingIsWritten) {
  Session run("floppies/DISK07.IMG/");
  testsupport::FatImage image(run.folder.Path() / "floppies/DISK07.IMG", 12, "SUMMER");
  image.Copy("Beach at noon.GIF", 2500);
  ASSERT_TRUE(image.Ok());
  std::filesystem::resize_file(image.Path(), 20 * 512);  // cut short
  run.folder.WriteQuoted("GIF.VOL", {kHeader});
  ASSERT_EQ(run.Run([](auto& keys) { keys.Keys("R").Keys("E"); }, false), 0);
  EXPECT_TRUE(run.backend.FirstWith("Disk Drive Not Ready - Insert Disk In Drive"));
  EXPECT_FALSE(run.folder.Has("GIF.CAT"));
  EXPECT_EQ(run.folder.Read("GIF.VOL"), Quoted({kHeader}));
  EXPECT_EQ(run.Names(), (std::vector<std::string>{"GIF.CFG", "GIF.VOL", "floppies"}));
}

}  // namespace
