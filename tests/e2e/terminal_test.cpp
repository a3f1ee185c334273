// The real program as a terminal sees it: the bytes it is sent in a UTF-8
// locale and in plain C on a VT100, work in progress shown while the work
// goes on, Alt and a letter, and the screen of a terminal that is too small.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/pty.h"
#include "e2e/tmux.h"
#include "support/fixture.h"

namespace {

std::string MakeDemo(const testsupport::TempFolder& folder) {
  const std::string path = (folder.Path() / "demo").string();
  e2e::Run({"sh", std::string(PICTDEX_SOURCE_DIR) + "/demo/make-demo.sh", path,
            std::string(PICTDEX_BUILD_DIR) + "/makegif"});
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Words to wait for: the terminal is sent only what changes, so the blanks
// between words may be cursor moves rather than blanks.
int Count(const std::string& out, const std::string& word) {
  int n = 0;
  for (size_t at = out.find(word); at != std::string::npos; at = out.find(word, at + 1)) ++n;
  return n;
}
bool WaitForWord(e2e::Pty& pty, const std::string& word, int times = 1, double seconds = 60) {
  return pty.WaitFor([&](const std::string& out) { return Count(out, word) >= times; }, seconds);
}

// Starts the program, opens the main menu's quit question and answers it.
int StartAndQuit(e2e::Pty& pty) {
  if (!WaitForWord(pty, "Catalog")) return -1;
  pty.Send("\033");
  if (!WaitForWord(pty, "Really")) return -1;
  pty.Send("Y");
  return pty.WaitForEnd();
}

struct LocaleCase {
  const char* name;
  std::vector<std::string> env;
  bool utf8;
};

class Locale : public testing::TestWithParam<LocaleCase> {};

TEST_P(Locale, TheTerminalIsSentOnlyWhatItsLocaleShows) {
  testsupport::TempFolder folder;
  const std::string demo = MakeDemo(folder);
  e2e::Pty pty(demo, {PICTDEX_BIN}, GetParam().env);
  ASSERT_EQ(StartAndQuit(pty), 0) << testing::PrintToString(pty.Output().substr(pty.Output().size() > 600 ? pty.Output().size() - 600 : 0));
  const std::string& out = pty.Output();
  const auto high = std::count_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
  if (GetParam().utf8) {
    // The usual box drawing: the title window's double frame and the desktop's shade.
    EXPECT_NE(out.find("╔"), std::string::npos);
    EXPECT_NE(out.find("═"), std::string::npos);
    EXPECT_NE(out.find("▓"), std::string::npos);
  } else {
    EXPECT_EQ(high, 0) << "a byte the locale cannot show";
    // Frames from the terminal's line-drawing set (shifted out to it and
    // back in): the title window's corner and the desktop's shade.
    EXPECT_NE(out.find("\016l"), std::string::npos);
    EXPECT_NE(out.find("\016aaaa"), std::string::npos);
    EXPECT_NE(out.find("\017"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Locale,
    testing::Values(LocaleCase{"PlainCOnAVt100", {"LC_ALL=C", "TERM=vt100"}, false},
                    LocaleCase{"Utf8OnAnXterm", {"LC_ALL=C.UTF-8", "TERM=xterm-256color"}, true}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// A catalogue large enough that its merge takes a while, and a disk to add.
void LargeCatalogue(const std::filesystem::path& dir, int lines) {
  {
    std::ofstream cfg(dir / "GIF.CFG", std::ios::binary);
    cfg << "\"disks/NEW/\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"*.GIF\"\r\n";
  }
  std::string cat;
  cat.reserve(static_cast<size_t>(lines) * 31);
  char line[40];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "\"F%07d   12k  OLDVOL     \"\r\n", i);
    cat += line;
  }
  std::ofstream(dir / "GIF.CAT", std::ios::binary) << cat;
  std::ofstream(dir / "GIF.VOL", std::ios::binary)
      << "\"" << std::string(26, ' ') << "\"\r\n\"OLDVOL       99999 k   999\"\r\n";
  std::filesystem::create_directories(dir / "disks/NEW");
  std::ofstream(dir / "disks/NEW/SUNSET.GIF", std::ios::binary) << std::string(5000, 'G');
}

// The merge's message is on the terminal while the merge goes on: when it
// arrives, the change is still under way (its journal is there).
TEST(WorkInProgress, SavingAndSortingReachesTheTerminalBeforeTheMergeEnds) {
  testsupport::TempFolder folder;
  LargeCatalogue(folder.Path(), 1500000);
  e2e::Pty pty(folder.Path().string(), {PICTDEX_BIN}, {"LC_ALL=C.UTF-8", "TERM=xterm-256color"});
  ASSERT_TRUE(WaitForWord(pty, "Catalog"));
  pty.Send("R");
  ASSERT_TRUE(WaitForWord(pty, "Selection"));
  pty.Send("R");
  ASSERT_TRUE(WaitForWord(pty, "Saving", 1, 120));
  ::kill(pty.Pid(), SIGSTOP);
  const bool underWay = std::filesystem::exists(folder.Path() / "GIF.JNL");
  const bool toneYet = pty.Output().find('\a') != std::string::npos;
  ::kill(pty.Pid(), SIGCONT);
  EXPECT_TRUE(underWay) << "the message came only after the merge";
  EXPECT_FALSE(toneYet) << "the tone sounded before the screen changed";
  // The end's prompt, a key, then back to the main menu and quit.
  ASSERT_TRUE(WaitForWord(pty, "Press", 1, 120));
  pty.Send("\r");
  ASSERT_TRUE(WaitForWord(pty, "Selection", 3));
  pty.Send("\033");
  ASSERT_TRUE(WaitForWord(pty, "Catalog", 2));
  pty.Send("\033");
  ASSERT_TRUE(WaitForWord(pty, "Really"));
  pty.Send("Y");
  EXPECT_EQ(pty.WaitForEnd(60), 0);
  EXPECT_NE(ReadFile(folder.Path() / "GIF.VOL").find("NEW"), std::string::npos);
}

std::vector<std::string> StartCommand() {
  return {"sh", "-c", "TERM=xterm-256color LC_ALL=C.UTF-8 \"$0\"; echo \"[exit $?]\"; exec sleep 600",
          PICTDEX_BIN};
}

// A terminal sends Alt and a letter as Esc and the letter: the button's hot
// key, also from the entry field where the delete screen opens.
TEST(AltKeys, AltAndALetterIsTheHotKeyEvenInAnEntryField) {
  testsupport::TempFolder folder;
  const std::string demo = MakeDemo(folder);
  e2e::Tmux tmux("alt", demo, StartCommand());
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  tmux.SendKeys({"d"});
  ASSERT_TRUE(tmux.WaitForText("Volumes in the catalogue"));
  tmux.SendKeys({"-l", "FAMILY"});
  ASSERT_TRUE(tmux.WaitForText("[FAMILY      ]"));
  tmux.SendKeys({"M-d"});
  ASSERT_TRUE(tmux.WaitForText("Vol # 1 "));
  EXPECT_TRUE(tmux.WaitForText("Volumes in the catalogue")) << "Alt+D left the screen";
  EXPECT_EQ(ReadFile(demo + "/GIF.VOL").find("FAMILY"), std::string::npos);
  tmux.SendKeys({"M-r"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& rows) {
    return std::none_of(rows.begin(), rows.end(), [](const auto& r) { return r.find("Volumes in the catalogue") != std::string::npos; });
  }));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit"));
  tmux.SendKeys({"y"});
  EXPECT_TRUE(tmux.WaitForText("[exit 0]"));
}

// On a terminal too small for the screen, Esc asks the quit question as
// the main screen does; any other answer goes back to the request.
TEST(SmallTerminal, EscAsksTheQuitQuestion) {
  testsupport::TempFolder folder;
  const std::string demo = MakeDemo(folder);
  e2e::Tmux tmux("small", demo, StartCommand(), 60, 20);
  ASSERT_TRUE(tmux.WaitForText("Please make this terminal at least 80 columns by 25 rows"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit This Program?"));
  tmux.SendKeys({"n"});
  ASSERT_TRUE(tmux.WaitForText("Please make this terminal at least 80 columns by 25 rows"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit This Program?"));
  tmux.SendKeys({"y"});
  EXPECT_TRUE(tmux.WaitForText("[exit 0]"));
}

}  // namespace
