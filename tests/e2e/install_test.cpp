// Installed as a package installs it: into a prefix of its own, then used
// from an empty folder far from the build: init, the program's main screen
// with its files found where they were installed, and the manual page.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "e2e/tmux.h"
#include "support/fixture.h"

namespace {

int Status(int st) { return WIFEXITED(st) ? WEXITSTATUS(st) : -1; }

TEST(Install, IntoAPrefixThenInitAndStartFromAnEmptyFolder) {
  testsupport::TempFolder prefix;
  int st = 0;
  std::string log = e2e::Run({"cmake", "--install", PICTDEX_BUILD_DIR, "--prefix", prefix.Path().string()}, &st);
  ASSERT_EQ(Status(st), 0) << log;
  const std::string bin = (prefix.Path() / "bin" / "pictdex").string();
  for (const char* file : {"bin/pictdex", "share/pictdex/PICTDEX.API", "share/pictdex/PICTDEX.HLP",
                           "share/man/man1/pictdex.1.gz", "share/bash-completion/completions/pictdex",
                           "libexec/pictdex/pictdexrc"})
    EXPECT_TRUE(prefix.Has(file)) << file;

  testsupport::TempFolder home;
  log = e2e::Run({"sh", "-c", "cd \"$1\" && \"$0\" init", bin, home.Path().string()}, &st);
  ASSERT_EQ(Status(st), 0) << log;
  EXPECT_EQ(home.Read("GIF.CFG"), "\"A:\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"*.GIF\"\r\n");
  e2e::Run({"sh", "-c", "cd \"$1\" && \"$0\" init", bin, home.Path().string()}, &st);
  EXPECT_EQ(Status(st), 2) << "a second init must refuse";

  e2e::Tmux tmux("install", home.Path().string(),
                 {"sh", "-c", "TERM=xterm-256color LC_ALL=C.UTF-8 \"$0\"; echo \"[exit $?]\"; exec sleep 600", bin});
  ASSERT_TRUE(tmux.WaitForText("PICTDEX  Ver 1.1")) << "no main screen";
  EXPECT_TRUE(tmux.WaitForText("Read a Disk Volume"));
  EXPECT_TRUE(tmux.WaitForText("Vol #0"));
  tmux.SendKeys({"Escape"});
  // Esc with a letter right behind it is Alt and the letter: the answer
  // waits for the question.
  ASSERT_TRUE(tmux.WaitForText("Do You Really Want To Quit"));
  tmux.SendKeys({"Y"});
  EXPECT_TRUE(tmux.WaitForText("[exit 0]"));
  // Nothing of the program's own was copied into the catalogue folder.
  EXPECT_FALSE(home.Has("PICTDEX.API"));
}

TEST(Install, ManualPageRendersWithoutWarnings) {
  int st = 0;
  std::string warnings = e2e::Run(
      {"sh", "-c", "MANWIDTH=80 man --warnings -l \"$0\" 2>&1 >/dev/null",
       std::string(PICTDEX_SOURCE_DIR) + "/man/pictdex.1"},
      &st);
  EXPECT_EQ(Status(st), 0);
  EXPECT_EQ(warnings, "");
  std::string page = e2e::Run({"sh", "-c", "MANWIDTH=80 man -l \"$0\" 2>/dev/null",
                               std::string(PICTDEX_SOURCE_DIR) + "/man/pictdex.1"});
  for (const char* part : {"find", "volumes", "dupes", "export", "check", "init", "EXIT STATUS", "GIF.CFG",
                           "LPT1.PRN", "/dev/usb/lp0", "EXAMPLES", "ENVIRONMENT", "PICTDEX_PRINTER",
                           "device:path", "bash-completion"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  // The command's entry stays whole on its line.
  EXPECT_NE(page.find("\n       init [--drive d]\n"), std::string::npos);
}

}  // namespace
