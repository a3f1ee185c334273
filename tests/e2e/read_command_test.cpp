// `pictdex read` of three disks from the shell, then the program's own
// read-volume screen refusing one of them: the shell and the screen add
// volumes by the same work on the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "e2e/tmux.h"
#include "support/fixture.h"

namespace {

TEST(E2E, ReadThreeDisksFromTheShellThenTheScreenRefusesOne) {
  testsupport::TempFolder folder;
  // The default drive is disks/SPRING/; the empty texts stand for the settings this test does not
  // use.
  folder.WriteQuoted("GIF.CFG", {"disks/SPRING/", "", "", "", "*.GIF"});
  folder.Write("disks/SPRING/BLOSSOM.GIF", std::string(1500, 'b'));
  folder.Write("disks/SPRING/LAMB.GIF", std::string(2999550, 'l'));
  folder.Write("disks/SUMMER/BEACH.GIF", std::string(345678, 's'));
  folder.Write("disks/AUTUMN/LEAVES.GIF", std::string(12000, 'a'));

  int status = -1;
  // The folder is passed as $1 and the program as $0. SUMMER is given with a trailing slash and
  // the others without, so both forms are read alike.
  const std::string out = e2e::Run(
      {"sh", "-c", "cd \"$1\" && \"$0\" read disks/SPRING disks/SUMMER/ disks/AUTUMN", PICTDEX_BIN,
       folder.Path().string()},
      &status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  // A 12000-byte disk is reported as 0.0M, so the summary keeps one decimal place even for small
  // disks.
  EXPECT_EQ(out, "added SPRING 2 files 2.9M\nadded SUMMER 1 file 0.3M\nadded AUTUMN 1 file 0.0M\n");
  // GIF.VOL starts with a line of 26 spaces, and the volumes follow sorted by name, not in the
  // order they were read.
  EXPECT_EQ(folder.Read("GIF.VOL"),
            "\"                          \"\r\n\"AUTUMN          12 k     1\"\r\n"
            "\"SPRING        2901 k     2\"\r\n\"SUMMER         345 k     1\"\r\n");
  const std::string catalogue = folder.Read("GIF.CAT");
  EXPECT_NE(catalogue.find("\"LAMB      2.9M  SPRING     \"\r\n"), std::string::npos) << catalogue;

  e2e::Tmux tmux("readcmd", folder.Path().string(), {"env", "TERM=xterm-256color", "LC_ALL=C.UTF-8", PICTDEX_BIN});
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  // The screen sees all three volumes added from the shell.
  ASSERT_TRUE(tmux.WaitForText("Vol # 3"));
  tmux.SendKeys({"R"});
  ASSERT_TRUE(tmux.WaitForText("Default Drive = disks/SPRING/"));
  ASSERT_TRUE(tmux.WaitForText("Enter Selection"));
  tmux.SendKeys({"R"});
  ASSERT_TRUE(tmux.WaitForText("Volume Is Already In Catalog - Delete Or Re-Name Volume"));
  // O dismisses the refusal; the catalogue must come out byte for byte unchanged.
  tmux.SendKeys({"O"});
  ASSERT_TRUE(tmux.WaitForText("Enter Selection"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Catalog Program"));
  EXPECT_EQ(folder.Read("GIF.CAT"), catalogue);

  // Read again from the shell: refused the same way.
  const std::string again = e2e::Run(
      {"sh", "-c", "cd \"$1\" && \"$0\" read disks/SPRING", PICTDEX_BIN, folder.Path().string()}, &status);
  // A refused read ends with status 1, not 0.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(again, "refused SPRING: already catalogued\n");
}

}  // namespace
