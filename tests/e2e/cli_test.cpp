// The installed-style binary from a shell: commands and their exit statuses,
// -C, output kept apart from complaints, and the settings hint after the
// program's own message about missing files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "e2e/tmux.h"
#include "support/fixture.h"

namespace {

struct Shell {
  int status;
  std::string out;
};

// Runs a shell line with the program as "$0"; stdout only, unless the line redirects.
Shell Sh(const std::string& line) {
  int st = 0;
  std::string out = e2e::Run({"sh", "-c", line + " 2>/dev/null", PICTDEX_BIN}, &st);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(CommandLine, StatusesAndFolders) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  folder.WriteQuoted("GIF.CAT", {"BEACH     345k  SUMMER98   ", "BEACH     345k  TRAVEL     ",
                                 "SUNSET    212k  SUMMER98   "});
  folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), "SUMMER98       557 k     2",
                                 "TRAVEL         345 k     1"});
  const std::string dir = "'" + folder.Path().string() + "'";
  struct Case {
    std::string args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {"find sun", 0, "SUNSET    212k  SUMMER98\n"},
      {"find 'B*.GIF'", 0, "BEACH     345k  SUMMER98\nBEACH     345k  TRAVEL\n"},
      {"find moon", 1, ""},
      {"dupes", 0, "BEACH     345k  SUMMER98     TRAVEL\n"},
      {"volumes", 0, "SUMMER98       557 k     2\nTRAVEL         345 k     1\n"},
      {"check", 0, "sound: 3 catalogue lines, 2 volumes\n"},
      {"export --format csv", 0,
       "name,size_k,volume,long_name,folder,size,modified,width,height\r\nBEACH,345,SUMMER98,,,,,,\r\n"
       "BEACH,345,TRAVEL,,,,,,\r\nSUNSET,212,SUMMER98,,,,,,\r\n"},
      {"init", 2, ""},
      {"frobnicate", 2, ""},
  };
  // A printer setting of no known form is a usage error too, said before
  // anything of the screen is drawn.
  EXPECT_EQ(Sh("PICTDEX_PRINTER=bogus \"$0\" -C " + dir).status, 2);
  for (const auto& k : cases) {
    auto r = Sh("\"$0\" -C " + dir + " " + k.args);
    EXPECT_EQ(r.status, k.status) << k.args;
    EXPECT_EQ(r.out, k.out) << k.args;
  }
  // Without -C the current folder is the catalogue folder.
  EXPECT_EQ(Sh("cd " + dir + " && \"$0\" find sun").out, "SUNSET    212k  SUMMER98\n");
  EXPECT_EQ(Sh("\"$0\" -C /nonexistent/folder find sun").status, 2);
}

TEST(CommandLine, ProgramWithoutSettingsNamesInit) {
  testsupport::TempFolder folder;
  e2e::Tmux tmux("nocfg", folder.Path().string(),
                 {"sh", "-c", "TERM=xterm-256color LC_ALL=C.UTF-8 \"$0\" 2>hint.txt; echo \"[exit $?]\"; exec sleep 600",
                  PICTDEX_BIN});
  ASSERT_TRUE(tmux.WaitForText("One of Program Files Missing")) << "no message";
  tmux.SendKeys({"Enter"});
  // An end on an error: its status says so, and standard error what failed.
  ASSERT_TRUE(tmux.WaitForText("[exit 1]"));
  EXPECT_NE(folder.Read("hint.txt").find("`pictdex init`"), std::string::npos) << folder.Read("hint.txt");
  EXPECT_NE(folder.Read("hint.txt").find("pictdex: opening GIF.CFG: "), std::string::npos) << folder.Read("hint.txt");

  // With settings there is no hint.
  testsupport::TempFolder ready;
  ready.WriteDefaultSettings();
  e2e::Tmux again("withcfg", ready.Path().string(),
                  {"sh", "-c", "TERM=xterm-256color LC_ALL=C.UTF-8 \"$0\" 2>hint.txt; echo \"[exit $?]\"; exec sleep 600",
                   PICTDEX_BIN});
  ASSERT_TRUE(again.WaitForText("Catalog Program"));
  again.SendKeys({"Escape"});
  // Esc with a letter right behind it is Alt and the letter: the answer
  // waits for the question.
  ASSERT_TRUE(again.WaitForText("Do You Really Want To Quit"));
  again.SendKeys({"Y"});
  ASSERT_TRUE(again.WaitForText("[exit 0]"));
  EXPECT_EQ(ready.Read("hint.txt"), "");
}

}  // namespace

namespace {

// Every command whose answer cannot be written (a full disk, stdout closed)
// says so and ends with 2, as the usual tools do.
TEST(CommandLine, AnswerThatCannotBeWrittenIsTrouble) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  folder.WriteQuoted("GIF.CAT", {"BEACH     345k  SUMMER98   ", "BEACH     345k  TRAVEL     "});
  folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), "SUMMER98       345 k     1",
                                 "TRAVEL         345 k     1"});
  const std::string dir = "'" + folder.Path().string() + "'";
  for (const char* args : {"find beach", "volumes", "dupes", "export --format csv", "export --format json", "check"}) {
    for (const char* redirect : {">/dev/full", ">&-"}) {
      int st = 0;
      const std::string said =
          e2e::Run({"sh", "-c", std::string("\"$0\" -C ") + dir + " " + args + " 2>&1 " + redirect + " | cat",
                    PICTDEX_BIN},
                   &st);
      // The pipeline's status is cat's: the program's own is in its words.
      EXPECT_NE(said.find("pictdex: standard output: "), std::string::npos) << args << " " << redirect;
      const Shell r = Sh(std::string("\"$0\" -C ") + dir + " " + args + " " + redirect);
      EXPECT_EQ(r.status, 2) << args << " " << redirect;
    }
  }
}

// A pipe named GIF.CAT, GIF.CAT linked to /dev/zero, and one gigabyte of
// catalogue without a line end: each command ends, in bounded memory.
TEST(CommandLine, SpecialAndEndlessFilesNeitherHangNorFillMemory) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  folder.WriteQuoted("GIF.VOL", {std::string(26, ' ')});
  const std::string dir = "'" + folder.Path().string() + "'";
  // Far less than the gigabyte, far more than the program needs. Under the
  // address sanitizer the program maps terabytes of shadow memory, so no
  // limit of its address space can hold; the sanitizer's own run checks the rest.
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;
#else
  const std::string limit = "ulimit -v 600000; ";
#endif
  struct Setup {
    const char* what;
    const char* make;
    int status;
  };
  const Setup setups[] = {
      {"a pipe", "mkfifo GIF.CAT", 2},
      {"/dev/zero", "ln -s /dev/zero GIF.CAT", 2},
      {"no line end", "truncate -s 1G GIF.CAT", -1},
  };
  for (const auto& s : setups) {
    Sh("cd " + dir + " && rm -f GIF.CAT && " + s.make);
    for (const char* args : {"check", "dupes", "export --format csv", "find sun", "find '*'", "volumes"}) {
      const Shell r = Sh(limit + "timeout 120 \"$0\" -C " + dir + " " + args + " >/dev/null");
      if (std::string_view(args) == "volumes") {
        EXPECT_EQ(r.status, 0) << s.what << ": the volume file alone is read";
      } else if (s.status >= 0) {
        EXPECT_EQ(r.status, s.status) << s.what << ": " << args;
      } else {
        // Read to its end as damaged lines; never a crash or the timeout.
        EXPECT_TRUE(r.status == 0 || r.status == 1) << s.what << ": " << args << " gave " << r.status;
      }
    }
  }
}

}  // namespace
