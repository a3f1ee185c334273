// The delete screen from the main menu: the volume names 70 a page, a name
// typed exactly as listed, both files rewritten without that volume, the
// status recounted; the name field from one visit to the next.
#include <gtest/gtest.h>

#include "scenario/command_session.h"

namespace {

using scenario::Origin;
using scenario::Session;
using testsupport::TextAt;

const Origin& DeleteWindow() {
  static const Origin origin = scenario::ScreenOrigin(10);
  return origin;
}
std::string InWindow(const kit::VideoMemory& v, int row, int column, int length) {
  return TextAt(v, DeleteWindow().top + row, DeleteWindow().left + column, length);
}

const char* const kDeleting = "....... Deleting Volume .......";

std::vector<std::string> Names(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(100 + i));
  return names;
}

// Three volumes whose catalogue lines interleave once sorted.
std::vector<Session::Volume> ThreeVolumes() {
  return {{"FAMILY", Names("A", 4)}, {"TRAVEL", Names("A", 5)}, {"HOME", Names("B", 2)}};
}

// The items of a file as the program reads them back.
std::vector<std::string> Items(const testsupport::TempFolder& folder, const std::string& name) {
  dos::Dos dos(folder.Path());
  catalogue::CatalogueFiles files(dos);
  std::vector<std::string> items;
  int handle = files.Open(name, dos::OpenMode::Input);
  while (!files.AtEnd(handle)) items.push_back(files.ReadItem(handle));
  files.Close(handle);
  return items;
}

// The lines without those of `volume`: a volume line by its first 11
// characters, a catalogue line by its last 11.
std::vector<std::string> Without(std::vector<std::string> lines, const std::string& volume) {
  const std::string name = catalogue::VolumeName(volume);
  std::erase_if(lines, [&](const std::string& line) {
    const size_t width = line.size();
    return (width == catalogue::kVolumeLineWidth && line.substr(0, 11) == name) ||
           (width == catalogue::kCatalogueLineWidth && line.substr(width - 11) == name);
  });
  return lines;
}

// Deleting by name: a name that matches a volume exactly (its first 11
// characters as typed) takes that volume's line and all its catalogue lines
// out and nothing else; any other name leaves both files as they were.
TEST(DeleteVolume, OnlyAnExactNameDeletes) {
  struct Case {
    std::string typed;
    const char* deletes;  // nullptr: nothing
    bool enterEndsEntry = false;  // as after the drive entry of the read-volume screen
  };
  const Case cases[] = {
      {"TRAVEL", "TRAVEL"},         {"TRAVEL", "TRAVEL", true},         {"FAMILY", "FAMILY"},  {"HOME", "HOME"},
      {"TRAVEL     X", "TRAVEL"},   // the 12th character is not compared
      {"travel", nullptr},          {" TRAVEL", nullptr},  {"TRAVE", nullptr},
      {"TRAVELS", nullptr},         {"X\b", nullptr},      // typed, then rubbed out: blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    Session run;
    run.WriteCatalogue(ThreeVolumes());
    const std::string catBefore = run.folder.Read("GIF.CAT"), volBefore = run.folder.Read("GIF.VOL");
    const auto catLines = Items(run.folder, "GIF.CAT"), volLines = Items(run.folder, "GIF.VOL");
    run.backend.watch = {kDeleting};
    if (c.enterEndsEntry)
      run.backend.onKey = [&](size_t key) {
        if (key == 0) run.kit.KitSetEnterEndsEntry(1);
      };
    run.backend.Keys("D").Keys(c.typed).Key(kit::key::Enter).Key(kit::key::Enter);
    run.backend.Key(kit::key::Tab).Keys("R");
    run.Quit();
    run.Run();

    // The deleting window, blinking yellow on red, was on the screen.
    ASSERT_TRUE(run.backend.seen.count(kDeleting));
    const auto at = testsupport::Find(run.backend.seen.at(kDeleting), kDeleting);
    EXPECT_EQ(run.backend.seen.at(kDeleting).At(at->first, at->second).attr, 0xCE);

    const auto& status = run.program->State().status;
    if (c.deletes) {
      EXPECT_EQ(Items(run.folder, "GIF.CAT"), Without(catLines, c.deletes));
      EXPECT_EQ(Items(run.folder, "GIF.VOL"), Without(volLines, c.deletes));
      EXPECT_EQ(status.VolumeCount, 2);
      EXPECT_EQ(status.FileCount, 11 - static_cast<int64_t>(catLines.size() - Without(catLines, c.deletes).size()));
    } else {
      EXPECT_EQ(run.folder.Read("GIF.CAT"), catBefore);
      EXPECT_EQ(run.folder.Read("GIF.VOL"), volBefore);
      EXPECT_EQ(status.VolumeCount, 3);
      EXPECT_EQ(status.FileCount, 11);
    }
    // Nothing of the rewrite is left beside the catalogue.
    EXPECT_EQ(run.folder.Names(), (std::vector<std::string>{"GIF.CAT", "GIF.CFG", "GIF.VOL"}));

    // The screen after the delete: the names that remain from the first,
    // the status line recounted, the name field blank.
    const kit::VideoMemory& after = run.backend.AtKey(run.backend.atKey.size() - 4);
    const auto remaining = c.deletes ? Without(volLines, c.deletes) : volLines;
    for (size_t i = 1; i <= 3; ++i) {
      const std::string shown = i < remaining.size() ? remaining[i].substr(0, 11) : std::string(11, ' ');
      EXPECT_EQ(InWindow(after, 1 + static_cast<int>(i), 4, 11), shown);
    }
    EXPECT_EQ(TextAt(after, 25, 4, 8), "Vol # " + std::to_string(status.VolumeCount) + " ");
    EXPECT_TRUE(testsupport::Find(after, "[            ]"));
    EXPECT_EQ(std::string(run.program->State().DeleteFormRecord.begin(),
                          run.program->State().DeleteFormRecord.begin() + 12),
              std::string(12, ' '));
  }
}

// Before anything was ever typed the field holds the character 0, and the
// delete button only puts the focus back on the field.
TEST(DeleteVolume, DeleteButtonBeforeTypingOnlyMovesTheFocus) {
  for (bool byEnter : {false, true}) {
    Session run;
    run.WriteCatalogue(ThreeVolumes());
    const std::string catBefore = run.folder.Read("GIF.CAT"), volBefore = run.folder.Read("GIF.VOL");
    run.backend.watch = {kDeleting};
    run.backend.Keys("D");
    if (byEnter)
      run.backend.Key(kit::key::Enter).Key(kit::key::Enter);  // Enter moves to the button
    else
      run.backend.Key(kit::key::Tab).Keys("D");  // the button's hot key
    run.backend.Keys("Q").Key(kit::key::Tab).Keys("R");
    run.Quit();
    run.Run();
    EXPECT_FALSE(run.backend.seen.count(kDeleting)) << byEnter;
    EXPECT_EQ(run.folder.Read("GIF.CAT"), catBefore);
    EXPECT_EQ(run.folder.Read("GIF.VOL"), volBefore);
    // The next letter went into the name field.
    EXPECT_TRUE(testsupport::Find(run.backend.AtKey(run.backend.atKey.size() - 4), "[Q           ]"));
  }
}

// The field keeps what was typed from one visit of the screen to the next.
TEST(DeleteVolume, NameFieldKeepsItsContentBetweenVisits) {
  Session run;
  run.WriteCatalogue(ThreeVolumes());
  run.backend.Keys("D").Keys("TRAV").Key(kit::key::Tab).Keys("R");
  run.backend.Keys("D").Key(kit::key::End).Keys("EL").Key(kit::key::Enter).Key(kit::key::Enter);
  run.backend.Key(kit::key::Tab).Keys("R");
  run.Quit();
  run.Run();
  EXPECT_TRUE(testsupport::Find(run.backend.AtKey(8), "[TRAV        ]"));
  EXPECT_EQ(Items(run.folder, "GIF.VOL"), Without(Items(run.folder, "GIF.VOL"), "TRAVEL"));
  EXPECT_EQ(run.program->State().status.VolumeCount, 2);
}

// Pages of 70 names in five columns of 14; the next-page button goes on
// after the last name shown and comes back to the first page after the last.
TEST(DeleteVolume, PagesOf70Names) {
  struct Page {
    int first, last;  // volume numbers shown; 0, 0: none
  };
  struct Case {
    int volumes;
    std::vector<Page> pages;  // the first, then after each press of the button
  };
  const Case cases[] = {
      {0, {{0, 0}, {0, 0}}},
      {5, {{1, 5}, {1, 5}}},
      {69, {{1, 69}, {1, 69}}},
      {70, {{1, 70}, {0, 0}, {1, 70}}},  // the page after a full last page is blank
      {71, {{1, 70}, {71, 71}, {1, 70}}},
      {141, {{1, 70}, {71, 140}, {141, 141}, {1, 70}}},
  };
  const int columns[] = {4, 18, 32, 46, 60};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.volumes << " volumes");
    Session run;
    const auto volumes = scenario::NumberedVolumes(c.volumes);
    run.WriteCatalogue(volumes);
    run.backend.Keys("D");
    for (size_t p = 1; p < c.pages.size(); ++p) run.backend.Key(kit::key::Tab).Keys("N");
    run.backend.Key(kit::key::Tab).Keys("R");
    run.Quit();
    run.Run();
    for (size_t p = 0; p < c.pages.size(); ++p) {
      SCOPED_TRACE(testing::Message() << "page " << p + 1);
      const kit::VideoMemory& v = run.backend.AtKey(1 + 2 * p);
      for (int j = 0; j < 70; ++j) {
        const int number = c.pages[p].first + j;
        const bool shown = c.pages[p].first > 0 && number <= c.pages[p].last;
        const std::string expected =
            shown ? catalogue::VolumeName(volumes[static_cast<size_t>(number - 1)].name) : std::string(11, ' ');
        EXPECT_EQ(InWindow(v, 2 + j % 14, columns[j / 14], 11), expected) << "slot " << j;
        EXPECT_EQ(v.At(DeleteWindow().top + 2 + j % 14, DeleteWindow().left + columns[j / 14]).attr, 0x71);
      }
    }
  }
}

// With the last volume gone the volume file keeps its header line, the
// catalogue file stays (empty), the list is blank, and a catalogue still exists.
TEST(DeleteVolume, DeletingTheLastVolume) {
  Session run;
  run.WriteCatalogue({{"HOME", Names("B", 3)}});
  run.backend.Keys("D").Keys("HOME").Key(kit::key::Enter).Key(kit::key::Enter);
  run.backend.Key(kit::key::Tab).Keys("R");
  run.Quit();
  run.Run();
  EXPECT_EQ(run.folder.Read("GIF.VOL"), "\"" + std::string(26, ' ') + "\"\r\n");
  EXPECT_TRUE(run.folder.Has("GIF.CAT"));
  EXPECT_EQ(run.folder.Read("GIF.CAT"), "");
  const auto& status = run.program->State().status;
  EXPECT_EQ(status.CatalogueExists, 1);
  EXPECT_EQ(status.VolumeCountText, " 0");
  const kit::VideoMemory& after = run.backend.AtKey(run.backend.atKey.size() - 4);
  EXPECT_EQ(TextAt(after, 25, 4, 12), "Vol # 0     ");
  EXPECT_EQ(TextAt(after, 25, 16, 15), "Files # 0      ");
  EXPECT_EQ(TextAt(after, 25, 31, 19), "Bytes # 0.0 M      ");
  for (int row = 2; row <= 15; ++row) EXPECT_EQ(InWindow(after, row, 3, 71), std::string(71, ' ')) << row;
}

// A status figure that gets shorter leaves nothing of the longer one.
TEST(DeleteVolume, ShorterFiguresLeaveNoDigitsBehind) {
  Session run;
  run.WriteCatalogue({{"BIG", Names("A", 995)}, {"SMALL", Names("B", 5)}});
  run.backend.Keys("D").Keys("BIG").Key(kit::key::Enter).Key(kit::key::Enter);
  run.backend.Key(kit::key::Tab).Keys("R");
  run.Quit();
  run.Run();
  const kit::VideoMemory& before = run.backend.AtKey(1);
  EXPECT_EQ(TextAt(before, 25, 16, 15), "Files # 1000   ");
  EXPECT_EQ(TextAt(before, 25, 31, 19), "Bytes # 12.0 M     ");
  const kit::VideoMemory& after = run.backend.AtKey(run.backend.atKey.size() - 4);
  EXPECT_EQ(TextAt(after, 25, 4, 12), "Vol # 1     ");
  EXPECT_EQ(TextAt(after, 25, 16, 15), "Files # 5      ");
  EXPECT_EQ(TextAt(after, 25, 31, 19), "Bytes # .0 M       ");
}

// The main screen and the delete screen show one catalogue's status in the
// same texts, and no figure runs up against the next label.
TEST(StatusLine, TheMainAndDeleteScreensShowTheSameFigures) {
  struct Case {
    const char* name;
    int volumes;
    const char* row;  // row 25, columns 1-49
  } cases[] = {
      {"Few", 3, "   Vol # 3     Files # 0      Bytes # 0.0 M      "},
      {"WidestThatFits", 99999, "   Vol # 99999 Files # 0      Bytes # 0.0 M      "},
      {"OneMore", 100000, "   Vol # 0.1 M Files # 0      Bytes # 0.0 M      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session run;
    run.WriteCatalogue(scenario::NumberedVolumes(c.volumes));
    run.backend.Keys("D").Key(kit::key::Esc);
    run.Quit();
    run.Run();
    ASSERT_GE(run.backend.atKey.size(), 2u);
    EXPECT_EQ(TextAt(run.backend.AtKey(0), 25, 1, 49), c.row) << "main screen";
    EXPECT_EQ(TextAt(run.backend.AtKey(1), 25, 1, 49), c.row) << "delete screen";
  }
}

// Leaving: Esc and the right button after the pause, the Return button
// without; the main screen comes back and the files are as they were.
TEST(DeleteVolume, LeavingTheScreen) {
  enum class Way { Esc, RightButton, Return };
  for (Way way : {Way::Esc, Way::RightButton, Way::Return}) {
    SCOPED_TRACE(static_cast<int>(way));
    Session run;
    run.WriteCatalogue(ThreeVolumes());
    const std::string catBefore = run.folder.Read("GIF.CAT");
    run.backend.Keys("D");
    if (way == Way::Esc) run.backend.Key(kit::key::Esc);
    if (way == Way::RightButton) run.backend.Click(12, 40, true).Idle(100).Key('!');
    if (way == Way::Return) run.backend.Key(kit::key::Tab).Keys("R");
    run.Quit();
    run.Run();
    EXPECT_EQ(run.clock.slept, way == Way::Return ? 0 : 250);
    const kit::VideoMemory& after = run.backend.AtKey(run.backend.atKey.size() - 2);
    EXPECT_FALSE(testsupport::Find(after, "Delete Volume"));
    EXPECT_TRUE(testsupport::Find(after, "Catalog Program"));
    EXPECT_EQ(run.folder.Read("GIF.CAT"), catBefore);
  }
}

}  // namespace
