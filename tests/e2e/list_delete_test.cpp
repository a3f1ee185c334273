// The real program in tmux at 80x25: listing the catalogue and its volumes
// page by page, and deleting a volume by name, as a person does it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "e2e/sgr.h"
#include "e2e/tmux.h"
#include "support/fixture.h"

namespace {

// The program runs as $0 under a 256-colour terminal in UTF-8. Afterwards the shell prints "[exit
// N]" and sleeps, so the pane stays open and the exit line can be waited for.
std::vector<std::string> StartCommand() {
  return {"sh", "-c", "TERM=xterm-256color LC_ALL=C.UTF-8 \"$0\"; echo \"[exit $?]\"; exec sleep 600",
          PICTDEX_BIN};
}

// The demo catalogue, made by the project's own script in a folder of the test's.
struct Demo {
  testsupport::TempFolder folder;
  std::string path;
  Demo() {
    path = (folder.Path() / "demo").string();
    // The script is given the output folder and the path of the built makegif.
    int status = 0;
    e2e::Run({"sh", std::string(PICTDEX_SOURCE_DIR) + "/demo/make-demo.sh", path,
              std::string(PICTDEX_BUILD_DIR) + "/makegif"},
             &status);
    // EXPECT rather than ASSERT: a failed script lets the test go on, and it then fails on the
    // screens that follow.
    EXPECT_EQ(status, 0);
  }
  // Returns the whole file as raw bytes, with CR LF kept. A file that cannot be opened gives an
  // empty string.
  std::string Read(const std::string& name) const {
    std::ifstream in(path + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// row and column are 1-based screen positions. A row outside the capture gives false.
bool Shows(const std::vector<std::string>& rows, int row, int column, const std::string& text) {
  if (row < 1 || static_cast<size_t>(row) > rows.size()) return false;
  auto cells = e2e::ParseRow(rows[row - 1]);
  std::string shown;
  // Glyphs are gathered from the column until there are as many bytes as text has, or the row
  // ends. A row that ends early gives a shorter string and so false.
  for (size_t i = column - 1; i < cells.size() && shown.size() < text.size(); ++i) shown += cells[i].glyph;
  return shown == text;
}

// Searches each captured row's string as a whole, with no position, unlike Shows.
bool Has(const std::vector<std::string>& rows, const std::string& text) {
  for (const auto& row : rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// The capture asks for attributes so colours and blink can be read. at() throws when the row or
// column is off screen, which fails the test instead of reading past the end.
e2e::ScreenCell CellAt(e2e::Tmux& tmux, int row, int column) {
  auto rows = tmux.Capture(true);
  auto cells = e2e::ParseRow(rows.at(row - 1));
  return cells.at(column - 1);
}

TEST(E2E, ListTheDemoCatalogueAndItsVolumes) {
  Demo demo;
  e2e::Tmux tmux("list", demo.path, StartCommand());
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  tmux.SendKeys({"l"});
  ASSERT_TRUE(tmux.WaitForText("List Catalogue"));
  tmux.SendKeys({"c"});
  ASSERT_TRUE(tmux.WaitForText(" End Of Listing - Press Any Key "));
  auto rows = tmux.Capture();
  // The first line at window row 2, column 6; the window's inside starts at screen row 3, column 9.
  EXPECT_TRUE(Shows(rows, 4, 14, "AUTUMN    123k  FAMILY"));
  EXPECT_TRUE(Shows(rows, 12, 14, "VALLEY    555k  TRAVEL"));
  EXPECT_TRUE(Shows(rows, 23, 23, " End Of Listing - Press Any Key "));
  // Column 24 is the first letter of the prompt, because column 23 holds its leading blank.
  const e2e::ScreenCell prompt = CellAt(tmux, 23, 24);
  EXPECT_TRUE(prompt.blink);
  EXPECT_EQ(prompt.fg, 9);  // light red
  // Both 0 and -1 are accepted for the background.
  EXPECT_TRUE(prompt.bg == 0 || prompt.bg == -1);
  const e2e::ScreenCell line = CellAt(tmux, 4, 14);
  EXPECT_EQ(line.fg, 4);    // blue on light grey
  EXPECT_EQ(line.bg, 7);

  tmux.SendKeys({"Space"});
  // The first catalogue line has gone, so Space closed the finished listing.
  ASSERT_TRUE(tmux.WaitFor([](const auto& r) { return !Shows(r, 4, 14, "AUTUMN"); }));
  tmux.SendKeys({"v"});
  ASSERT_TRUE(tmux.WaitForText(" End Of Listing - Press Any Key "));
  rows = tmux.Capture();
  EXPECT_TRUE(Shows(rows, 4, 12, "FAMILY     "));
  EXPECT_TRUE(Shows(rows, 5, 12, "TRAVEL     "));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& r) { return !Shows(r, 4, 12, "FAMILY"); }));
  tmux.SendKeys({"r"});
  // "r" has left the list screen once its title is gone and PICTDEX shows at row 5, column 29.
  ASSERT_TRUE(tmux.WaitFor([](const auto& r) {
    return !Has(r, "List Catalogue") && Shows(r, 5, 29, "PICTDEX");
  }));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit"));
  tmux.SendKeys({"y"});
  EXPECT_TRUE(tmux.WaitForText("[exit 0]"));
}

TEST(E2E, PageThroughALongCatalogue) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  std::vector<std::string> lines;
  for (int i = 1; i <= 70; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "P%05d     12k  HOLIDAY    ", i);
    lines.push_back(line);
  }
  folder.WriteQuoted("GIF.CAT", lines);
  // 70 files of 12k each give the volume line's 840 k and its count of 70.
  folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), "HOLIDAY        840 k    70"});
  e2e::Tmux tmux("page", folder.Path().string(), StartCommand());
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  tmux.SendKeys({"l"});
  ASSERT_TRUE(tmux.WaitForText("List Catalogue"));
  tmux.SendKeys({"c"});
  ASSERT_TRUE(tmux.WaitForText(" *Press Any Key To Continue Listing "));
  auto rows = tmux.Capture();
  EXPECT_TRUE(Shows(rows, 4, 14, "P00001"));
  // A page holds two columns of 16 lines, screen rows 4 to 19 at columns 14 and 43. For 70 lines
  // that makes pages of 1-32, 33-64, then 65-70.
  EXPECT_TRUE(Shows(rows, 19, 14, "P00016"));
  EXPECT_TRUE(Shows(rows, 4, 43, "P00017"));
  EXPECT_TRUE(Shows(rows, 19, 43, "P00032"));
  const e2e::ScreenCell prompt = CellAt(tmux, 23, 24);
  EXPECT_TRUE(prompt.blink);
  EXPECT_EQ(prompt.fg, 14);  // light cyan

  // A cursor key is a key like any other but Esc: the next page.
  tmux.SendKeys({"Down"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& r) { return Shows(r, 4, 14, "P00033"); }));
  rows = tmux.Capture();
  EXPECT_TRUE(Shows(rows, 23, 23, " *Press Any Key To Continue Listing "));
  EXPECT_TRUE(Shows(rows, 19, 43, "P00064"));
  tmux.SendKeys({"Escape"});  // stops the listing
  // Esc ends the listing on its second page, so page three is never shown.
  ASSERT_TRUE(tmux.WaitFor([](const auto& r) { return !Shows(r, 4, 14, "P000"); }));
  rows = tmux.Capture();
  EXPECT_FALSE(Shows(rows, 23, 23, " *Press"));
  EXPECT_TRUE(Has(rows, "Catalogue Listing"));
  tmux.SendKeys({"Escape"});  // leaves the screen
  ASSERT_TRUE(tmux.WaitFor([](const auto& r) { return !Has(r, "Catalogue Listing"); }));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit"));
  tmux.SendKeys({"y"});
  EXPECT_TRUE(tmux.WaitForText("[exit 0]"));
}

TEST(E2E, DeleteADemoVolumeByName) {
  Demo demo;
  e2e::Tmux tmux("delete", demo.path, StartCommand());
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  // The demo holds two volumes, FAMILY and TRAVEL.
  ASSERT_TRUE(tmux.WaitForText("Vol # 2"));
  tmux.SendKeys({"d"});
  ASSERT_TRUE(tmux.WaitForText("Volumes in the catalogue"));
  auto rows = tmux.Capture();
  // Names at window row 2, column 4; the window's inside starts at screen row 3, column 4.
  EXPECT_TRUE(Shows(rows, 4, 7, "FAMILY     "));
  EXPECT_TRUE(Shows(rows, 5, 7, "TRAVEL     "));
  // tmux's -l sends the word as literal characters, not as key names. It fills the twelve-wide
  // field shown next.
  tmux.SendKeys({"-l", "FAMILY"});
  ASSERT_TRUE(tmux.WaitForText("[FAMILY      ]"));
  tmux.SendKeys({"Enter"});
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Vol # 1 "));
  // The empty field and the count dropping to 1 show that the delete is done.
  ASSERT_TRUE(tmux.WaitForText("[            ]"));
  rows = tmux.Capture();
  EXPECT_TRUE(Shows(rows, 4, 7, "TRAVEL     "));
  EXPECT_TRUE(Shows(rows, 5, 7, "           "));
  // The status line on row 25 counts the files left in the catalogue.
  EXPECT_TRUE(Shows(rows, 25, 16, "Files # 5 "));

  const std::string vol = demo.Read("GIF.VOL"), cat = demo.Read("GIF.CAT");
  EXPECT_EQ(vol.find("FAMILY"), std::string::npos);
  EXPECT_NE(vol.find("TRAVEL"), std::string::npos);
  // rfind from position 0 is a starts-with test: the quoted line of 26 blanks stays first in
  // GIF.VOL.
  EXPECT_EQ(vol.rfind("\"" + std::string(26, ' ') + "\"\r\n", 0), 0u);
  EXPECT_EQ(cat.find("FAMILY"), std::string::npos);
  // TRAVEL's line survives byte for byte, its trailing blanks included.
  EXPECT_NE(cat.find("VALLEY    555k  TRAVEL     "), std::string::npos);

  // Gone from the volume listing too.
  tmux.SendKeys({"Escape"});
  // Back on the main screen, where the volume listing is reached.
  ASSERT_TRUE(tmux.WaitFor([](const auto& r) { return Shows(r, 5, 29, "PICTDEX"); }));
  tmux.SendKeys({"l"});
  ASSERT_TRUE(tmux.WaitForText("List Volumes"));
  tmux.SendKeys({"v"});
  ASSERT_TRUE(tmux.WaitForText(" End Of Listing - Press Any Key "));
  rows = tmux.Capture();
  EXPECT_TRUE(Shows(rows, 4, 12, "TRAVEL     "));
  // The row where FAMILY stood is blank, so no stale name is shown.
  EXPECT_TRUE(Shows(rows, 5, 12, "           "));
  tmux.SendKeys({"Space"});
  // Space closes the listing and "r" leaves the list screen, before the quit question is asked.
  tmux.SendKeys({"r"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& r) { return Shows(r, 5, 29, "PICTDEX"); }));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit"));
  tmux.SendKeys({"y"});
  EXPECT_TRUE(tmux.WaitForText("[exit 0]"));
}

}  // namespace
