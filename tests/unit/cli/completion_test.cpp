// Bash's completion of the command line, as a shell runs the script the
// program writes from its own definition.
#include "cli/completion.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

#include "catalogue/lines.h"
#include "cli/main.h"
#include "support/fixture.h"

namespace {

std::string Script(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"pictdex"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status = cli::Main(static_cast<int>(argv.size()), argv.data(), out, err, [](const auto&) { return 9; });
  EXPECT_EQ(status, 0) << err.str();
  return out.str();
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// What bash offers for the words typed, the last one being completed (a
// line ending in a blank completes an empty word).
std::string Complete(const testsupport::TempFolder& dir, const std::string& script, const std::string& line) {
  dir.Write("completion.bash", script);
  dir.Write("driver.sh",
            "source ./completion.bash\n"
            "COMP_WORDS=(\"$@\")\n"
            "COMP_CWORD=$(($# - 1))\n"
            "_pictdex\n"
            "[ ${#COMPREPLY[@]} -gt 0 ] && printf '%s\\n' \"${COMPREPLY[@]}\"\n"
            "exit 0\n");
  std::string command = "cd " + Quoted(dir.Path().string()) + " && PATH=" + Quoted(PICTDEX_BUILD_DIR) +
                        ":\"$PATH\" bash driver.sh pictdex";
  std::istringstream typed(line);
  for (std::string w; typed >> w;) command += " " + Quoted(w);
  if (line.empty() || line.back() == ' ') command += " ''";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

TEST(Completion, BashCompletesCommandsOptionsAndTheirValues) {
  testsupport::TempFolder dir;
  std::filesystem::create_directories(dir.Path() / "disks");
  dir.Write("DISK07.IMG", "");
  const std::string script = Script({"--completion", "bash"});
  struct Case { std::string line, offered; };
  const Case cases[] = {
      {"ex", "export\n"},
      {"v", "volumes\n"},
      {"--ver", "--version\n"},
      {"export --f", "--format\n"},
      {"export --format ", "csv\njson\nhtml\n"},
      {"show --format ", "symbols\nsixels\nkitty\niterm\n"},
      {"show --colors 2", "256\n"},
      {"export --format j", "json\n"},
      {"-C . d", "dupes\ndelete\n"},
      {"init --", "--help\n--drive\n"},
      // Paths: the files and folders where the shell stands.
      {"read dis", "disks\n"},
      {"read DISK", "DISK07.IMG\n"},
      {"read A: dis", "disks\n"},
      {"init --drive dis", "disks\n"},
      {"-C . read --h", "--help\n"},
      {"zzz", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Complete(dir, script, c.line), c.offered) << c.line;
}

// A command whose argument names a volume is offered the catalogued volumes
// of the folder -C names, as `pictdex volumes` lists them.
TEST(Completion, VolumeArgumentsAreTheCataloguedVolumes) {
  testsupport::TempFolder dir;
  testsupport::TempFolder catalogue;
  catalogue.WriteDefaultSettings();
  catalogue.WriteQuoted("GIF.CAT", {catalogue::CatalogueLine("SUNSET", 2000, "SUMMER98")});
  catalogue.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), catalogue::VolumeLine("SPRING", 2, 1),
                                    catalogue::VolumeLine("SUMMER98", 2, 1), catalogue::VolumeLine("WINTER", 2, 1)});
  CLI::App app("test", "pictdex");
  app.add_option("-C", "folder")->option_text("DIR");
  auto* remove = app.add_subcommand("delete", "Deletes a volume");
  remove->add_option("NAME", "the volume")->option_text("VOLUME");
  remove->add_option("--volume", "a volume")->option_text("VOLUME");
  const std::string script = cli::CompletionScript(app, cli::CompletionHints{}, "bash");
  const std::string folder = catalogue.Path().string();
  EXPECT_EQ(Complete(dir, script, "-C " + folder + " delete S"), "SPRING\nSUMMER98\n");
  EXPECT_EQ(Complete(dir, script, "-C " + folder + " delete --volume W"), "WINTER\n");
  for (const char* shell : {"zsh", "fish"})
    EXPECT_NE(cli::CompletionScript(app, cli::CompletionHints{}, shell).find("_volumes"), std::string::npos) << shell;
}

// A description keeps its apostrophe in every shell's script: quoted, not dropped.
TEST(Completion, DescriptionsKeepTheirApostrophes) {
  const std::string wait = "another session'\\''s change";
  for (const char* shell : {"zsh", "fish"})
    EXPECT_NE(Script({"--completion", shell}).find(wait), std::string::npos) << shell;
}

}  // namespace
