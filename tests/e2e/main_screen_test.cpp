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

// The program under a small shell that reports its exit status and then keeps
// the pane, so the terminal's state after the program can be read.
std::vector<std::string> StartCommand() {
  return {"sh", "-c",
          "TERM=xterm-256color LC_ALL=C.UTF-8 \"$0\"; echo \"[exit $?]\"; exec sleep 600",
          PICTDEX_BIN};
}

struct Session {
  testsupport::TempFolder folder;
  std::unique_ptr<e2e::Tmux> tmux;
  explicit Session(const std::string& name, int columns = 80, int rows = 25) {
    folder.WriteDefaultSettings();
    tmux = std::make_unique<e2e::Tmux>(name, folder.Path().string(), StartCommand(), columns, rows);
  }
  // Waits for the program to end; its exit status as the shell saw it.
  std::string Ended() {
    std::string status;
    tmux->WaitFor([&](const auto& rows) {
      for (const auto& row : rows)
        if (auto at = row.find("[exit "); at != std::string::npos) {
          status = row.substr(at + 6, row.find(']', at) - at - 6);
          return true;
        }
      return false;
    });
    return status;
  }
  pid_t ProgramPid() {
    std::string out = e2e::Run({"pgrep", "-P", tmux->Format("#{pane_pid}")});
    return out.empty() ? 0 : std::stoi(out);
  }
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
  EXPECT_EQ(s.Ended(), "0");
  s.ExpectTerminalRestored();
}

TEST(E2E, SignalsRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    Session s("signal" + std::to_string(sig));
    ASSERT_TRUE(s.tmux->WaitForText("Catalog Program"));
    pid_t pid = s.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, sig), 0);
    EXPECT_EQ(s.Ended(), std::to_string(128 + sig)) << "signal " << sig;
    s.ExpectTerminalRestored();
  }
}

TEST(E2E, SmallTerminalAsksForRoomAndComesBackWhenItGrows) {
  Session s("small");
  ASSERT_TRUE(s.tmux->WaitForText("Catalog Program"));
  s.tmux->Resize(70, 20);
  ASSERT_TRUE(s.tmux->WaitForText("at least 80 columns by 25 rows"));
  s.tmux->Resize(80, 25);
  ASSERT_TRUE(s.tmux->WaitForText("Catalog Program"));
  EXPECT_TRUE(s.tmux->WaitForText("Vol #0"));
}

}  // namespace

namespace {

// The background colour of the cell where `text` starts on the screen (row from 0).
int BackgroundOf(e2e::Tmux& tmux, const std::string& text) {
  auto rows = tmux.Capture(true);
  for (const auto& row : rows) {
    auto cells = e2e::ParseRow(row);
    std::string plain;
    std::vector<size_t> starts;
    for (const auto& cell : cells) {
      starts.push_back(plain.size());
      plain += cell.glyph;
    }
    auto at = plain.find(text);
    if (at == std::string::npos) continue;
    for (size_t i = 0; i < cells.size(); ++i)
      if (starts[i] == at) return cells[i].bg;
  }
  return -2;
}

TEST(E2E, MenuArrowsHotKeyAndHelp) {
  Session s("menu");
  ASSERT_TRUE(s.tmux->WaitForText("Catalog Program"));
  const int normal = BackgroundOf(*s.tmux, "Delete a Volume");
  const int highlighted = BackgroundOf(*s.tmux, "Read a Disk Volume");
  ASSERT_NE(normal, highlighted);

  // Down moves the highlight to the next item, over the separator.
  s.tmux->SendKeys({"Down"});
  ASSERT_TRUE(s.tmux->WaitFor([&](const auto&) {
    return BackgroundOf(*s.tmux, "Delete a Volume") == highlighted;
  }));
  EXPECT_EQ(BackgroundOf(*s.tmux, "Read a Disk Volume"), normal);

  // F1 shows the highlighted item's help; Esc gives back the screen unchanged.
  // Rows 1 to 24: the clock on row 25 may turn meanwhile.
  auto desk = [&] {
    auto rows = s.tmux->Capture(true);
    rows.resize(24);
    return rows;
  };
  const auto before = desk();
  s.tmux->SendKeys({"F1"});
  ASSERT_TRUE(s.tmux->WaitForText("< Ok >"));
  EXPECT_TRUE(s.tmux->WaitForText("Delete a Volume"));
  s.tmux->SendKeys({"Escape"});
  ASSERT_TRUE(s.tmux->WaitFor([&](const auto&) { return desk() == before; }, 10))
      << "the screen after help differs";

  // A hot key chooses its item at once: settings runs, and once it is left the
  // main screen is built again, highlight back on the first item.
  s.tmux->SendKeys({"s"});
  ASSERT_TRUE(s.tmux->WaitForText("Default drive"));
  s.tmux->SendKeys({"Escape"});
  ASSERT_TRUE(s.tmux->WaitFor([&](const auto&) {
    return BackgroundOf(*s.tmux, "Read a Disk Volume") == highlighted;
  }));
  EXPECT_EQ(BackgroundOf(*s.tmux, "Delete a Volume"), normal);
}

}  // namespace
