// The real program in a real terminal (tmux at 80x25): the main screen as a
// person sees it, quitting, and the terminal left as it was on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>

#include "e2e/sgr.h"
#include "e2e/tmux.h"
#include "support/fixture.h"

namespace {

std::vector<std::string> StartCommand() {
  return {"env", "TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", PICTDEX_BIN};
}

struct Session {
  testsupport::TempFolder folder;
  std::unique_ptr<e2e::Tmux> tmux;
  explicit Session(const std::string& name, int columns = 80, int rows = 25) {
    folder.WriteDefaultSettings();
    tmux = std::make_unique<e2e::Tmux>(name, folder.Path().string(), StartCommand(), columns, rows);
  }
  bool Dead() { return tmux->WaitForFormat("#{pane_dead}", "1"); }
  // The terminal as the program found it: main screen, no mouse reporting, cursor shown.
  void ExpectTerminalRestored() {
    EXPECT_EQ(tmux->Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux->Format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}"), "000");
    EXPECT_EQ(tmux->Format("#{cursor_flag}"), "1");
  }
};

std::vector<std::string> ReadGolden(const std::string& name) {
  std::ifstream in(std::string(PICTDEX_SOURCE_DIR) + "/tests/e2e/golden/" + name);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// The date and clock change from run to run: everything after column 49 of row 25.
std::vector<std::string> MaskClock(std::vector<std::string> rows) {
  if (rows.size() >= 25) {
    auto cells = e2e::ParseRow(rows[24]);
    std::string masked;
    for (size_t i = 0; i < cells.size() && i < 49; ++i) masked += cells[i].glyph;
    rows[24] = masked;
  }
  for (auto& row : rows)
    while (!row.empty() && row.back() == ' ') row.pop_back();
  return rows;
}

TEST(E2E, MainScreenAsAPersonSeesIt) {
  Session s("main");
  ASSERT_TRUE(s.tmux->WaitForText("Catalog Program"));
  ASSERT_TRUE(s.tmux->WaitForText("Time"));
  auto screen = MaskClock(s.tmux->Capture());
  auto golden = ReadGolden("main_screen.txt");
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen, golden);

  // A few cells' colours: desktop grey on blue, title yellow on blue, status grey on black.
  auto rows = s.tmux->Capture(true);
  ASSERT_GE(rows.size(), 25u);
  auto desktop = e2e::ParseRow(rows[0]);
  ASSERT_GE(desktop.size(), 80u);
  EXPECT_EQ(desktop[0].glyph, "\u2593");
  EXPECT_EQ(desktop[0].fg, 7);
  EXPECT_EQ(desktop[0].bg, 4);
  auto title = e2e::ParseRow(rows[4]);
  ASSERT_GE(title.size(), 40u);
  EXPECT_EQ(title[28].glyph, "P");
  EXPECT_EQ(title[28].fg, 11);   // CGA 14 yellow is the terminal's bright yellow
  EXPECT_EQ(title[28].bg, 4);
  auto bar = e2e::ParseRow(rows[3]);
  EXPECT_EQ(bar[26].glyph, "\u2580");
  EXPECT_EQ(bar[26].fg, 12);     // CGA 9 light blue
  auto status = e2e::ParseRow(rows[24]);
  ASSERT_GE(status.size(), 10u);
  EXPECT_EQ(status[3].glyph, "V");
  EXPECT_TRUE(status[3].fg == 7 || status[3].fg == -1);
  EXPECT_TRUE(status[3].bg == 0 || status[3].bg == -1);
}

TEST(E2E, EscThenYesEndsAndRestoresTheTerminal) {
  Session s("quit");
  ASSERT_TRUE(s.tmux->WaitForText("Catalog Program"));
  s.tmux->SendKeys({"Escape"});
  ASSERT_TRUE(s.tmux->WaitForText("Do You Really Want To Quit This Program?"));
  s.tmux->SendKeys({"Y"});
  ASSERT_TRUE(s.Dead());
  EXPECT_EQ(s.tmux->Format("#{pane_dead_status}"), "0");
  s.ExpectTerminalRestored();
}

TEST(E2E, SignalsRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    Session s("signal" + std::to_string(sig));
    ASSERT_TRUE(s.tmux->WaitForText("Catalog Program"));
    pid_t pid = std::stoi(s.tmux->Format("#{pane_pid}"));
    ASSERT_EQ(kill(pid, sig), 0);
    ASSERT_TRUE(s.Dead()) << "signal " << sig;
    s.ExpectTerminalRestored();
  }
}

TEST(E2E, SmallTerminalAsksForRoomAndComesBackWhenItGrows) {
  Session s("small");
  ASSERT_TRUE(s.tmux->WaitForText("Catalog Program"));
  s.tmux->Resize(70, 20);
  ASSERT_TRUE(s.tmux->WaitForText("80x25"));
  s.tmux->Resize(80, 25);
  ASSERT_TRUE(s.tmux->WaitForText("Catalog Program"));
  EXPECT_TRUE(s.tmux->WaitForText("Vol #0"));
}

}  // namespace
