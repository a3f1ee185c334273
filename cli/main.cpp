/*
 * Parses the command line with CLI11, checks the catalogue folder, turns the filter options into a
 * FactFilter and runs exactly one command, or hands the folder to the full-screen program runner
 * when no subcommand is named. Main wraps RunCommand so that a command's standard output is
 * flushed and checked, while the program's own status passes through untouched. RunCommand reports
 * which of the two ran through its `command` out-parameter. FolderProblem is the folder check made
 * before anything else touches the catalogue.
 */
#include "cli/main.h"

#include <CLI/CLI.hpp>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <system_error>

#include "cli/commands.h"
#include "cli/completion.h"
#include "cli/facts.h"
#include "cli/show.h"
#include "cli/contact_sheet.h"
#include "cli/text_out.h"

#ifndef PICTDEX_VERSION
// Without a version from the build, --version prints "pictdex 0".
#define PICTDEX_VERSION "0"
#endif

namespace cli {
namespace {

// An answer that did not reach standard output (a full disk, a closed
// stdout, a pipe gone) is no answer: said on err, and trouble.
int Delivered(int status, std::ostream& out, std::ostream& err) {
  // Cleared before the flush so that any errno found afterwards was set during it; when the stream
  // failed without one, the message falls back to "write error".
  errno = 0;
  out.flush();
  // A stream's failure state is sticky, so a write that failed earlier in the command is caught
  // here as well as one failing in this flush.
  if (out.good()) return status;
  const int error = errno;
  err << "pictdex: standard output: " << (error ? std::strerror(error) : "write error") << "\n";
  // Replaces the command's status even when the command itself succeeded.
  return kTrouble;
}

// Declared ahead because Main, defined first, calls it.
int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               const ProgramRunner& program, bool& command);

}  // namespace

// The checks run in order, and the first that fails gives its error: stat, a directory, listable,
// searchable. A regular file gives not_a_directory; a folder that can be listed but not entered
// passes opendir and fails access. An empty error_code means the folder can be used.
std::error_code FolderProblem(const std::filesystem::path& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return {errno, std::system_category()};
  if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  // A folder whose entries cannot be listed holds no catalogue we could read.
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return {errno, std::system_category()};
  ::closedir(entries);
  // X_OK on a directory is search permission, needed to open anything inside it by path.
  if (::access(folder.c_str(), X_OK) != 0) return {errno, std::system_category()};
  return {};
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const ProgramRunner& program) {
  // Starts true so that parse errors, help and every early return also have their output checked;
  // only the program path clears it.
  bool command = true;
  const int status = RunCommand(argc, argv, out, err, program, command);
  // The program draws on the terminal; what a command answers must arrive.
  return command ? Delivered(status, out, err) : status;
}

namespace {

int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               const ProgramRunner& program, bool& command) {
  CLI::App app("A catalogue of GIF pictures kept on many removable disks.\n"
               "Without a command: the full-screen program.",
               "pictdex");
  app.set_version_flag("--version", std::string("pictdex ") + PICTDEX_VERSION);
  std::string dir;
  app.add_option("-C", dir, "Work on the catalogue in DIR instead of the current folder")
      ->option_text("DIR");
  bool wait = false;
  app.add_flag("--wait", wait,
               "Wait for another session's change of the catalogue however long it takes"
               " (else a few seconds)");
  // No subcommand runs the program; more than one is a usage error.
  app.require_subcommand(0, 1);
  // Lets the top-level options such as -C and --wait appear after the subcommand name too.
  app.fallthrough();

  // Shared by find and show; only one subcommand can run, so they never both fill it.
  std::vector<std::string> patterns;
  CompletionHints hints;
  auto* find = app.add_subcommand(
      "find", "Pictures whose name matches a DOS wildcard pattern or holds a word");
  find->add_option("PATTERN", patterns,
                   "SUN*.GIF, ?OAT*, or a word such as sun; with GIF.DB the whole name is searched too");
  std::string larger, smaller, since, until, atLeast, volumeLabel;
  // find's filters, which show and the contact sheet take too.
  auto addFilters = [&](CLI::App* command) {
    command->add_option("--larger", larger, "Only pictures of more than SIZE bytes (500k, 2.5M, 1G)")
        ->option_text("SIZE");
    command->add_option("--smaller", smaller, "Only pictures of fewer than SIZE bytes")->option_text("SIZE");
    command->add_option("--since", since, "Only pictures dated DATE (2024-07-05) or later")->option_text("DATE");
    command->add_option("--until", until, "Only pictures dated DATE or earlier")->option_text("DATE");
    command->add_option("--at-least", atLeast, "Only pictures of at least W pixels by H (1024x768)")
        ->option_text("WxH");
    command->add_option("--volume", volumeLabel,
                        "Only pictures on VOLUME, named as `pictdex volumes` shows it, in any case")
        ->option_text("VOLUME");
  };
  addFilters(find);
  auto* show = app.add_subcommand("show", "The pictures find finds, each with its thumbnail drawn in the terminal");
  show->add_option("PATTERN", patterns, "As find's");
  addFilters(show);
  ShowOptions showOptions;
  std::string showSize;
  // The same list feeds the completion script and the option's check, so the two cannot disagree.
  hints.choices["show --format"] = {"symbols", "sixels", "kitty", "iterm"};
  show->add_option("--format", showOptions.format, "symbols, sixels, kitty or iterm (else as the terminal speaks)")
      ->check(CLI::IsMember(hints.choices["show --format"]));
  hints.choices["show --colors"] = {"none", "16", "256", "full"};
  show->add_option("--colors", showOptions.colors, "none, 16, 256 or full (else as the terminal has them)")
      ->check(CLI::IsMember(hints.choices["show --colors"]));
  show->add_option("--size", showSize, "The thumbnail in at most W columns by H rows (else the terminal's)")
      ->option_text("WxH");
  auto* volumes = app.add_subcommand("volumes", "The volumes with their file counts and sizes");
  auto* dupes = app.add_subcommand("dupes", "Pictures catalogued on more than one volume");
  std::string format;
  auto* exportCmd = app.add_subcommand("export", "Every catalogue line on standard output");
  hints.choices["export --format"] = {"csv", "json", "html"};
  exportCmd->add_option("--format", format, "csv, json, or html (a contact sheet of the thumbnails)")
      ->required()
      ->check(CLI::IsMember(hints.choices["export --format"]));
  addFilters(exportCmd);
  auto* check = app.add_subcommand("check", "Reports faults in the catalogue files");
  std::vector<std::string> paths;
  auto* read = app.add_subcommand(
      "read", "Reads each disk as a volume into the catalogue, as the read-volume screen does");
  read->add_option("PATH", paths, "A: or B:, or a folder, disk image or device")->required()->option_text("PATH");
  bool noThumbnails = false;
  read->add_flag("--no-thumbnails", noThumbnails,
                 "Keep the pictures' dimensions but make no thumbnails (a read as fast as a listing)");
  ReadOptions readOptions;
  read->add_flag("--one-folder", readOptions.oneFolder,
                 "Reads the folder given alone, not the folders below it");
  std::vector<std::string> labels;
  auto* deleteCmd = app.add_subcommand("delete", "Deletes each volume from the catalogue");
  deleteCmd->add_option("VOLUME", labels, "The volume's name exactly as `pictdex volumes` shows it")
      ->required()
      ->option_text("VOLUME");
  bool repair = false;
  check->add_flag("--repair", repair, "Drops what GIF.DB holds of volumes that GIF.VOL does not");
  // Optional so that a missing --drive stays distinct from an empty one.
  std::optional<std::string> drive;
  auto* init = app.add_subcommand("init", "Writes a settings file GIF.CFG where none exists");
  init->add_option("--drive", drive, "The default drive: A:, B:, or a folder, disk image or device")
      ->option_text("DRIVE");

  // The shells' completion scripts, made from the definition above at build time.
  std::string completionShell;
  // An empty group keeps the option out of --help.
  app.add_option("--completion", completionShell, "A completion script for bash, zsh or fish")
      ->check(CLI::IsMember({"bash", "zsh", "fish"}))
      ->group("");

  // Every complaint of the command line starts as the program's others do.
  app.failure_message([](const CLI::App* failed, const CLI::Error& e) {
    return "pictdex: " + CLI::FailureMessage::simple(failed, e);
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints help, version or the complaint; help and version count as success, any real
    // parse error as trouble.
    int status = app.exit(e, out, err);
    return status == 0 ? kOk : kTrouble;
  }

  // Checked before the folder, so a completion script can be produced from anywhere and ignores
  // any subcommand given with it.
  if (!completionShell.empty()) {
    out << CompletionScript(app, hints, completionShell);
    return kOk;
  }

  std::error_code ec;
  // Either call may fail with ec; absolute does not need the folder to exist, so FolderProblem
  // then finds a missing one. With -C gone, stat fails and the message reads "pictdex: gone: No
  // such file or directory".
  Folder folder = dir.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(dir, ec);
  if (!ec) ec = FolderProblem(folder);
  if (ec) {
    err << "pictdex: " << Printable(dir.empty() ? "the current folder" : dir) << ": " << ec.message()
        << "\n";
    return kTrouble;
  }
  Io io{out, err};
  // A negative wait stands for the unbounded wait the --wait help promises.
  if (wait) io.lockWait = std::chrono::milliseconds(-1);
  FactFilter filter;
  // Reads "export" for every other command too, but it is only used in messages that find, show
  // and export reach.
  const std::string_view commandName = *find ? "find" : *show ? "show" : "export";
  auto bad = [&](std::string_view option, const std::string& value) {
    err << "pictdex: " << commandName << ": " << option << ": not understood: " << Printable(value) << "\n";
    return kTrouble;
  };
  if (*find || *show || *exportCmd) {
    // Each parse result is stored into the filter and tested in one step; a given value that fails
    // to parse stops the command, as "--larger 5x" gives "pictdex: find: --larger: not understood:
    // 5x".
    if (!larger.empty() && !(filter.larger = ParseSize(larger))) return bad("--larger", larger);
    if (!smaller.empty() && !(filter.smaller = ParseSize(smaller))) return bad("--smaller", smaller);
    if (!since.empty() && !(filter.since = ParseDate(since))) return bad("--since", since);
    if (!until.empty() && !(filter.until = ParseDate(until))) return bad("--until", until);
    if (!atLeast.empty() && !(filter.atLeast = ParseDimensions(atLeast))) return bad("--at-least", atLeast);
    // Typed as `volumes` shows it, in any locale: the catalogue's code page 437.
    if (!volumeLabel.empty()) filter.volume = TypedName(volumeLabel).value_or(volumeLabel);
  }
  // A bare find or show would list the whole catalogue, so one of them must narrow it; the volume
  // is tested beside OnFacts. Export may list everything.
  if ((*find || *show) && patterns.empty() && !filter.OnFacts() && !filter.volume) {
    err << "pictdex: " << commandName
        << ": give a PATTERN or a filter (--larger, --smaller, --since, --until, --at-least, --volume)\n";
    return kTrouble;
  }
  if (*find) return Find(folder, patterns, filter, io);
  if (*show) {
    if (!showSize.empty()) {
      // Zero or negative cells are refused as well as unparsable text, so "0x10" is not
      // understood.
      showOptions.size = ParseDimensions(showSize);
      if (!showOptions.size || showOptions.size->first < 1 || showOptions.size->second < 1)
        return bad("--size", showSize);
    }
    // Only the real standard output on a terminal counts; a redirected or substituted stream gets
    // lines alone unless a --format is asked for.
    showOptions.terminal = &out == &std::cout && ::isatty(STDOUT_FILENO);
    return Show(folder, patterns, filter, showOptions, io);
  }
  if (*volumes) return Volumes(folder, io);
  if (*dupes) return Dupes(folder, io);
  if (*exportCmd) {
    if (format == "html") return ContactSheet(folder, filter, io);
    // Only the html contact sheet applies filters; csv or json with one is refused rather than
    // ignored.
    if (filter.OnFacts() || filter.volume) return bad("--format", format + " with a filter (html takes them)");
    // The format is one of the three checked names, so anything not json here is csv.
    return Export(folder, format == "json" ? ExportFormat::Json : ExportFormat::Csv, io);
  }
  if (*check) return Check(folder, repair, io);
  if (*read) {
    readOptions.thumbnails = !noThumbnails;
    return Read(folder, paths, io, readOptions);
  }
  if (*deleteCmd) return Delete(folder, labels, io);
  if (*init) return Init(folder, drive, io);
  // No command ran, so Main returns the program's status without checking standard output.
  command = false;
  return program(folder);
}

}  // namespace

}  // namespace cli
