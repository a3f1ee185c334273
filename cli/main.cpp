#include "cli/main.h"

#include <CLI/CLI.hpp>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <system_error>

#include "cli/commands.h"
#include "cli/completion.h"
#include "cli/text_out.h"

#ifndef PICTDEX_VERSION
#define PICTDEX_VERSION "0"
#endif

namespace cli {

std::error_code FolderProblem(const std::filesystem::path& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return {errno, std::system_category()};
  if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  // A folder whose entries cannot be listed holds no catalogue we could read.
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return {errno, std::system_category()};
  ::closedir(entries);
  if (::access(folder.c_str(), X_OK) != 0) return {errno, std::system_category()};
  return {};
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const ProgramRunner& program) {
  CLI::App app("A catalogue of GIF pictures kept on many removable disks.\n"
               "Without a command: the full-screen program.",
               "pictdex");
  app.set_version_flag("--version", std::string("pictdex ") + PICTDEX_VERSION);
  std::string dir;
  app.add_option("-C", dir, "Work on the catalogue in DIR instead of the current folder")
      ->option_text("DIR");
  app.require_subcommand(0, 1);
  app.fallthrough();

  std::vector<std::string> patterns;
  auto* find = app.add_subcommand(
      "find", "Pictures whose name matches a DOS wildcard pattern or holds a word");
  find->add_option("PATTERN", patterns, "SUN*.GIF, ?OAT*, or a word such as sun")->required();
  auto* volumes = app.add_subcommand("volumes", "The volumes with their file counts and sizes");
  auto* dupes = app.add_subcommand("dupes", "Pictures catalogued on more than one volume");
  std::string format;
  CompletionHints hints;
  hints.choices["--format"] = {"csv", "json"};
  auto* exportCmd = app.add_subcommand("export", "Every catalogue line on standard output");
  exportCmd->add_option("--format", format, "csv or json")
      ->required()
      ->check(CLI::IsMember(hints.choices["--format"]));
  auto* check = app.add_subcommand("check", "Reports faults in the catalogue files");
  std::optional<std::string> drive;
  auto* init = app.add_subcommand("init", "Writes a settings file GIF.CFG where none exists");
  init->add_option("--drive", drive, "The default drive: A:, B: or a folder ending in /")
      ->option_text("D");

  // The shells' completion scripts, made from the definition above at build time.
  std::string completionShell;
  app.add_option("--completion", completionShell, "A completion script for bash, zsh or fish")
      ->check(CLI::IsMember({"bash", "zsh", "fish"}))
      ->group("");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int status = app.exit(e, out, err);
    return status == 0 ? kOk : kTrouble;
  }

  if (!completionShell.empty()) {
    out << CompletionScript(app, hints, completionShell);
    return kOk;
  }

  std::error_code ec;
  Folder folder = dir.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(dir, ec);
  if (!ec) ec = FolderProblem(folder);
  if (ec) {
    err << "pictdex: " << Printable(dir.empty() ? "the current folder" : dir) << ": " << ec.message()
        << "\n";
    return kTrouble;
  }
  Io io{out, err};
  if (*find) return Find(folder, patterns, io);
  if (*volumes) return Volumes(folder, io);
  if (*dupes) return Dupes(folder, io);
  if (*exportCmd) return Export(folder, format == "json" ? ExportFormat::Json : ExportFormat::Csv, io);
  if (*check) return Check(folder, io);
  if (*init) return Init(folder, drive, io);
  return program(folder);
}

}  // namespace cli
