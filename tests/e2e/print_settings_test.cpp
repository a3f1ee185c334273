// The printed catalogue and the settings screen in a real terminal: the demo
// catalogue printed to a file, a default drive changed and saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/tmux.h"
#include "support/fixture.h"

namespace {

// Runs the program under sh with the program as $0 and the printer setting as $1, so neither needs
// quoting inside the script; PICTDEX_PRINTER is set only for the program. The shell then prints
// "[exit N]" and sleeps to keep the pane open, which is what Quit waits for.
std::vector<std::string> StartCommand(const std::string& printer) {
  return {"sh", "-c",
          "TERM=xterm-256color LC_ALL=C.UTF-8 PICTDEX_PRINTER=\"$1\" \"$0\"; echo \"[exit $?]\"; "
          "exec sleep 600",
          PICTDEX_BIN, printer};
}

// Reads in binary mode so the CRLF line ends are compared byte for byte; a file that cannot be
// opened reads as an empty string, which lets a poll simply compare again later.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The demo catalogue of `make demo` in a folder of the test's own.
struct Demo {
  testsupport::TempFolder folder;
  std::unique_ptr<e2e::Tmux> tmux;
  // Builds the demo into its own folder with make-demo.sh and the suite's makegif, then starts the
  // program there. The printer is "file:LPT1.PRN", so the printed pages end up in LPT1.PRN beside
  // the catalogue. The wait uses EXPECT rather than ASSERT because a constructor cannot return
  // from the test.
  explicit Demo(const std::string& name) {
    const std::string script = std::string(PICTDEX_SOURCE_DIR) + "/demo/make-demo.sh";
    e2e::Run({"sh", script, (folder.Path() / "demo").string(), PICTDEX_BUILD_DIR "/makegif"});
    tmux = std::make_unique<e2e::Tmux>(name, (folder.Path() / "demo").string(),
                                       StartCommand("file:LPT1.PRN"));
    EXPECT_TRUE(tmux->WaitForText("Catalog Program"));
  }
  std::filesystem::path Path(const std::string& name) const { return folder.Path() / "demo" / name; }
  // Esc and then y must end the program with status 0; the shell's "[exit 0]" line is the proof.
  void Quit() {
    tmux->SendKeys({"Escape"});
    ASSERT_TRUE(tmux->WaitForText("Do You Really Want To Quit"));
    tmux->SendKeys({"y"});
    ASSERT_TRUE(tmux->WaitForText("[exit 0]"));
  }
};

TEST(E2E, DemoCataloguePrintsToTheFileAsTheExpectedPages) {
  Demo demo("print");
  // The header carries the date the status line shows, from column 50 to the clock.
  const std::string status = demo.tmux->Capture()[24];
  // The date starts at index 49 (column 50) and runs up to "Time". For example, with "Time" at
  // index 62 it is the 13 characters from 49 to 61, with trailing spaces then dropped.
  std::string date = status.substr(49, status.find("Time") - 49);
  while (!date.empty() && date.back() == ' ') date.pop_back();
  // The first p is the main menu's hot key and the second chooses a mode on the print menu; the
  // test waits for the file to appear, then for the print menu to come back.
  demo.tmux->SendKeys({"p"});
  ASSERT_TRUE(demo.tmux->WaitForText("Select Print Mode =>>"));
  demo.tmux->SendKeys({"p"});
  ASSERT_TRUE(demo.tmux->WaitFor([&](const auto&) { return std::filesystem::exists(demo.Path("LPT1.PRN")); }));
  ASSERT_TRUE(demo.tmux->WaitForText("Select Print Mode =>>"));
  demo.tmux->SendKeys({"Escape"});
  ASSERT_TRUE(demo.tmux->WaitForText("Catalog Program"));
  // The program is quit before the file is read, so everything it wrote is in the file when it is
  // compared.
  demo.Quit();

  std::string expected = ReadFile(std::string(PICTDEX_SOURCE_DIR) + "/tests/e2e/golden/demo_print.prn");
  const auto at = expected.find("{DATE}");
  ASSERT_NE(at, std::string::npos);
  // The golden pages hold the placeholder "{DATE}" (6 characters), which is replaced by the date
  // taken from the status line.
  expected.replace(at, 6, date);
  EXPECT_EQ(ReadFile(demo.Path("LPT1.PRN")), expected);
}

TEST(E2E, ADefaultDriveSavedInTheSettingsIsThereNextTime) {
  Demo demo("settings");
  demo.tmux->SendKeys({"s"});
  ASSERT_TRUE(demo.tmux->WaitForText("Default drive  [disks/SUMMER98/"));
  demo.tmux->SendKeys({"Home"});
  // The drive field is emptied from its start: 30 presses of Delete are more than the 15
  // characters of "disks/SUMMER98/".
  for (int i = 0; i < 30; ++i) demo.tmux->SendKeys({"DC"});
  // With -l, tmux types the text literally instead of reading it as key names.
  demo.tmux->SendKeys({"-l", "disks/WINTER99/"});
  demo.tmux->SendKeys({"Tab", "Tab", "Tab", "Tab", "S"});
  ASSERT_TRUE(demo.tmux->WaitForText("Catalog Program"));
  // GIF.CFG may be written after the main screen is back, so it is polled. The file is five quoted
  // lines with CRLF line ends, and only the first one, the drive, has changed.
  ASSERT_TRUE(demo.tmux->WaitFor([&](const auto&) {
    return ReadFile(demo.Path("GIF.CFG")) ==
           "\"disks/WINTER99/\"\r\n\"\"\r\n\"\"\r\n\"27 15\"\r\n\"*.GIF\"\r\n";
  }));
  demo.tmux->SendKeys({"s"});
  // The space after the drive shows that none of the old text is left at the end of the field.
  EXPECT_TRUE(demo.tmux->WaitForText("Default drive  [disks/WINTER99/ "));
  demo.tmux->SendKeys({"Escape"});
  ASSERT_TRUE(demo.tmux->WaitForText("Catalog Program"));

  // The read-volume screen names the saved drive and reads the disk there.
  demo.tmux->SendKeys({"r"});
  ASSERT_TRUE(demo.tmux->WaitForText("Default Drive = disks/WINTER99/"));
  ASSERT_TRUE(demo.tmux->WaitForText("Enter Selection"));
  demo.tmux->SendKeys({"r"});
  ASSERT_TRUE(demo.tmux->WaitForText("For Selection Menu"));
  EXPECT_TRUE(demo.tmux->WaitForText("* WINTER99    *"));
  EXPECT_TRUE(demo.tmux->WaitForText("SNOWMAN"));
  demo.tmux->SendKeys({"Enter"});
  ASSERT_TRUE(demo.tmux->WaitForText("Enter Selection"));
  demo.tmux->SendKeys({"Escape"});
  ASSERT_TRUE(demo.tmux->WaitForText("Catalog Program"));
  // The new volume line gives the name, 802 k and 4 files.
  EXPECT_NE(ReadFile(demo.Path("GIF.VOL")).find("\"WINTER99       802 k     4\""), std::string::npos)
      << ReadFile(demo.Path("GIF.VOL"));
  demo.Quit();
}

}  // namespace
