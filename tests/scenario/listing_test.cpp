// The listing screen from the main menu: the catalogue a page of 32 lines at
// a time, the volume names 64 at a time, the key prompts on row 23, leaving.
#include <gtest/gtest.h>

#include "scenario/command_session.h"

namespace {

using scenario::Origin;
using scenario::Session;
using testsupport::TextAt;

constexpr uint8_t kEntryAttr = 0x71;        // blue on light grey
constexpr uint8_t kContinueAttr = 0x8B;     // blinking light cyan on black
constexpr uint8_t kEndAttr = 0x8C;          // blinking light red on black
const std::string kContinuePrompt = " *Press Any Key To Continue Listing ";
const std::string kEndPrompt = " End Of Listing - Press Any Key ";
const std::string kErase(36, static_cast<char>(178));

const Origin& Listing() {
  static const Origin origin = scenario::ScreenOrigin(6);
  return origin;
}

// Text and colour at a position inside the listing window.
std::string InWindow(const kit::VideoMemory& v, int row, int column, int length) {
  return TextAt(v, Listing().top + row, Listing().left + column, length);
}
uint8_t AttrInWindow(const kit::VideoMemory& v, int row, int column) {
  return v.At(Listing().top + row, Listing().left + column).attr;
}

enum class Prompt { Continue, End, None };
Prompt PromptOn(const kit::VideoMemory& v) {
  if (TextAt(v, 23, 23, 36) == kContinuePrompt && v.At(23, 23).attr == kContinueAttr &&
      v.At(23, 58).attr == kContinueAttr)
    return Prompt::Continue;
  if (TextAt(v, 23, 23, 32) == kEndPrompt && v.At(23, 23).attr == kEndAttr && v.At(23, 54).attr == kEndAttr)
    return Prompt::End;
  return Prompt::None;
}

// The prompt is gone and the list area blank: the screen waits for a choice.
void ExpectListCleared(const kit::VideoMemory& v) {
  EXPECT_EQ(TextAt(v, 23, 23, 36), kErase);
  EXPECT_EQ(v.At(23, 23).attr, 0x08);
  EXPECT_EQ(v.At(23, 58).attr, 0x08);
  for (int row = 2; row <= 17; ++row) EXPECT_EQ(InWindow(v, row, 3, 59), std::string(59, ' ')) << row;
  EXPECT_TRUE(testsupport::Find(v, "List Catalogue"));
}

std::vector<std::string> PictureNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%05d", i);
    names.push_back(name);
  }
  return names;
}

// Pages of the whole catalogue: each page's prompt, its lines in two
// columns of 16 from row 2, and nothing left of the page before.
TEST(ListCatalogue, WholeCataloguePagesOf32Lines) {
  const int sizes[] = {0, 1, 16, 17, 32, 33, 64, 65, 100};
  for (int n : sizes) {
    SCOPED_TRACE(testing::Message() << n << " lines");
    Session run;
    run.WriteCatalogue({{"HOLIDAY", PictureNames(n)}});
    const int pages = n == 0 ? 1 : (n + 31) / 32;
    run.backend.Keys("LC");
    for (int p = 0; p < pages; ++p) run.backend.Keys("x");
    run.backend.Keys("R");
    run.Quit();
    run.Run();

    std::vector<std::string> lines;
    for (const std::string& name : PictureNames(n)) lines.push_back(catalogue::CatalogueLine(name, 12345, "HOLIDAY"));
    for (int p = 0; p < pages; ++p) {
      SCOPED_TRACE(testing::Message() << "page " << p + 1);
      const kit::VideoMemory& v = run.backend.AtKey(2 + p);
      EXPECT_EQ(PromptOn(v), p + 1 < pages ? Prompt::Continue : Prompt::End);
      for (int j = 0; j < 32; ++j) {
        const int row = 2 + j % 16, column = j < 16 ? 6 : 35;
        const size_t index = static_cast<size_t>(p * 32 + j);
        const std::string expected = index < lines.size() ? lines[index] : std::string(27, ' ');
        EXPECT_EQ(InWindow(v, row, column, 27), expected) << "row " << row << " column " << column;
        if (index < lines.size()) {
          EXPECT_EQ(AttrInWindow(v, row, column + 26), kEntryAttr);
        }
      }
      // The clock stands while a listing waits for its key.
      EXPECT_EQ(TextAt(v, 25, 66, 12), "Time 1:07 pm");
    }
    ExpectListCleared(run.backend.AtKey(2 + pages));
  }
}

// Pages of the volume names: 64 in four columns of 16, from the volume file
// after its header line.
TEST(ListCatalogue, VolumeNamesPagesOf64) {
  const int counts[] = {0, 1, 16, 64, 65, 129};
  for (int n : counts) {
    SCOPED_TRACE(testing::Message() << n << " volumes");
    Session run;
    run.WriteCatalogue(scenario::NumberedVolumes(n));
    const int pages = n == 0 ? 1 : (n + 63) / 64;
    run.backend.Keys("LV");
    for (int p = 0; p < pages; ++p) run.backend.Keys("x");
    run.backend.Keys("R");
    run.Quit();
    run.Run();

    const auto volumes = scenario::NumberedVolumes(n);
    const int columns[] = {4, 18, 32, 46};
    for (int p = 0; p < pages; ++p) {
      SCOPED_TRACE(testing::Message() << "page " << p + 1);
      const kit::VideoMemory& v = run.backend.AtKey(2 + p);
      EXPECT_EQ(PromptOn(v), p + 1 < pages ? Prompt::Continue : Prompt::End);
      for (int j = 0; j < 64; ++j) {
        const int row = 2 + j % 16, column = columns[j / 16];
        const size_t index = static_cast<size_t>(p * 64 + j);
        const std::string expected =
            index < volumes.size() ? catalogue::VolumeName(volumes[index].name) : std::string(11, ' ');
        EXPECT_EQ(InWindow(v, row, column, 11), expected) << "row " << row << " column " << column;
      }
      // The whole area is painted blue on grey, between the names too.
      for (int row = 2; row <= 17; ++row)
        for (int column = 3; column <= 61; ++column) ASSERT_EQ(AttrInWindow(v, row, column), kEntryAttr);
    }
    ExpectListCleared(run.backend.AtKey(2 + pages));
  }
}

// At a continue prompt only Esc stops; any other key, function and cursor
// keys and Enter included, shows the next page. At the end prompt every
// key, Esc too, only ends the listing.
TEST(ListCatalogue, KeysAtTheContinuePrompt) {
  struct Case {
    int key;
    bool stops;
  };
  const Case cases[] = {{kit::key::Esc, true},  {'x', false},          {kit::key::Enter, false},
                        {kit::key::F1, false},  {kit::key::Up, false}, {kit::key::PgDn, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    Session run;
    run.WriteCatalogue({{"HOLIDAY", PictureNames(33)}});
    run.backend.Keys("LC").Key(c.key);
    if (!c.stops) run.backend.Key(kit::key::Esc);  // at the end prompt
    run.backend.Keys("R");
    run.Quit();
    run.Run();

    EXPECT_EQ(PromptOn(run.backend.AtKey(2)), Prompt::Continue);
    if (c.stops) {
      ExpectListCleared(run.backend.AtKey(3));
    } else {
      const kit::VideoMemory& next = run.backend.AtKey(3);
      EXPECT_EQ(PromptOn(next), Prompt::End);
      EXPECT_EQ(InWindow(next, 2, 6, 27), catalogue::CatalogueLine("P00033", 12345, "HOLIDAY"));
      EXPECT_EQ(InWindow(next, 3, 6, 27), std::string(27, ' '));
      EXPECT_EQ(InWindow(next, 2, 35, 27), std::string(27, ' '));
      EXPECT_FALSE(testsupport::Find(next, "Help"));
      ExpectListCleared(run.backend.AtKey(4));
    }
    // The screen is still open and takes its buttons.
    EXPECT_TRUE(testsupport::Find(run.backend.AtKey(run.backend.atKey.size() - 3), "Catalogue Listing"));
  }
}

// A listing may be run again after one has ended or been stopped.
TEST(ListCatalogue, ListingAgainAfterAStop) {
  Session run;
  run.WriteCatalogue({{"HOLIDAY", PictureNames(40)}});
  run.backend.Keys("LC").Key(kit::key::Esc).Keys("V").Keys("x").Keys("C");
  run.backend.Keys("xx").Keys("R");
  run.Quit();
  run.Run();
  const kit::VideoMemory& volumes = run.backend.AtKey(4);
  EXPECT_EQ(PromptOn(volumes), Prompt::End);
  EXPECT_EQ(InWindow(volumes, 2, 4, 11), "HOLIDAY    ");
  EXPECT_EQ(InWindow(volumes, 2, 15, 47), std::string(47, ' '));  // nothing left of the stopped page
  const kit::VideoMemory& again = run.backend.AtKey(6);
  EXPECT_EQ(PromptOn(again), Prompt::Continue);
  EXPECT_EQ(InWindow(again, 2, 6, 27), catalogue::CatalogueLine("P00001", 12345, "HOLIDAY"));
}

// The clock: brought up to date while the screen waits for a choice, still
// while a listing waits at its prompt however long that takes.
TEST(ListCatalogue, ClockStandsStillAtAPrompt) {
  Session run;
  run.WriteCatalogue({{"HOLIDAY", PictureNames(5)}});
  run.backend.onKey = [&](size_t key) {
    if (key == 1) run.clock.time = {14, 30, 0, 0};  // the minute turns as the listing starts
  };
  run.backend.Keys("LC").Idle(5000).Keys("x").Idle(2000).Keys("R");
  run.Quit();
  run.Run();
  EXPECT_EQ(PromptOn(run.backend.AtKey(2)), Prompt::End);
  EXPECT_EQ(TextAt(run.backend.AtKey(2), 25, 66, 13), "Time 1:07 pm ");
  EXPECT_EQ(TextAt(run.backend.AtKey(3), 25, 66, 13), "Time 2:30 pm ");
}

// Leaving: Esc and the right button pause a quarter second first; the
// screen's own Return button does not. The main screen comes back.
TEST(ListCatalogue, LeavingTheScreen) {
  enum class Way { Esc, RightButton, Return };
  for (Way way : {Way::Esc, Way::RightButton, Way::Return}) {
    SCOPED_TRACE(static_cast<int>(way));
    Session run;
    run.WriteCatalogue({{"HOLIDAY", PictureNames(3)}});
    run.backend.Keys("L");
    if (way == Way::Esc) run.backend.Key(kit::key::Esc);
    if (way == Way::RightButton) run.backend.Click(12, 40, true).Idle(100).Key('!');
    if (way == Way::Return) run.backend.Keys("R");
    run.Quit();
    run.Run();
    EXPECT_EQ(run.clock.slept, way == Way::Return ? 0 : 250);
    const kit::VideoMemory& after = run.backend.AtKey(run.backend.atKey.size() - 2);
    EXPECT_FALSE(testsupport::Find(after, "Catalogue Listing"));
    EXPECT_TRUE(testsupport::Find(after, "Catalog Program"));
  }
}

// A damaged line longer than a catalogue line stays within its column.
TEST(ListCatalogue, LongLineKeepsToItsColumn) {
  Session run;
  std::vector<std::string> lines(17, catalogue::CatalogueLine("SHORT", 2000, "HOLIDAY"));
  lines[16] = std::string(60, 'W');
  lines[15] = std::string(60, 'Z');
  run.folder.WriteQuoted("GIF.CAT", lines);
  run.folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), catalogue::VolumeLine("HOLIDAY", 32, 16)});
  run.backend.Keys("LC").Keys("x").Keys("R");
  run.Quit();
  run.Run();
  const kit::VideoMemory& v = run.backend.AtKey(2);
  EXPECT_EQ(InWindow(v, 17, 6, 30), std::string(27, 'Z') + "   ");
  EXPECT_EQ(InWindow(v, 2, 35, 30), std::string(27, 'W') + "   ");
  ExpectListCleared(run.backend.AtKey(3));
}

}  // namespace
