#include "cli/main.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/commands.h"
#include "cli/text_out.h"

#ifndef PICTDEX_VERSION
#define PICTDEX_VERSION "0"
#endif

namespace cli {
namespace {

// An answer that did not reach standard output (a full disk, a closed
// stdout, a pipe gone) is no answer: said on err, and trouble.
int Delivered(int status, std::ostream& out, std::ostream& err) {
  errno = 0;
  out.flush();
  if (out.good()) return status;
  const int error = errno;
  err << "pictdex: standard output: " << (error ? std::strerror(error) : "write error") << "\n";
  return kTrouble;
}

int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               const ProgramRunner& program, bool& command);

}  // namespace

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const ProgramRunner& program) {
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
  app.require_subcommand(0, 1);
  app.fallthrough();

  std::vector<std::string> patterns;
  auto* find = app.add_subcommand(
      "find", "Pictures whose name matches a DOS wildcard pattern or holds a word");
  find->add_option("PATTERN", patterns, "SUN*.GIF, ?OAT*, or a word such as sun")->required();
  auto* volumes = app.add_subcommand("volumes", "The volumes with their file counts and sizes");
  auto* dupes = app.add_subcommand("dupes", "Pictures catalogued on more than one volume");
  std::string format;
  auto* exportCmd = app.add_subcommand("export", "Every catalogue line on standard output");
  exportCmd->add_option("--format", format, "csv or json")
      ->required()
      ->check(CLI::IsMember({"csv", "json"}));
  auto* check = app.add_subcommand("check", "Reports faults in the catalogue files");
  std::vector<std::string> paths;
  auto* read = app.add_subcommand(
      "read", "Reads each disk as a volume into the catalogue, as the read-volume screen does");
  read->add_option("PATH", paths, "A: or B:, or a folder, disk image or device")->required();
  std::vector<std::string> labels;
  auto* deleteCmd = app.add_subcommand("delete", "Deletes each volume from the catalogue");
  deleteCmd->add_option("LABEL", labels, "The volume's name exactly as `pictdex volumes` shows it")->required();
  std::optional<std::string> drive;
  auto* init = app.add_subcommand("init", "Writes a settings file GIF.CFG where none exists");
  init->add_option("--drive", drive, "The default drive: A:, B: or a folder ending in /")
      ->option_text("D");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int status = app.exit(e, out, err);
    return status == 0 ? kOk : kTrouble;
  }

  std::error_code ec;
  Folder folder = dir.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(dir, ec);
  if (!ec && !std::filesystem::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    err << "pictdex: " << Printable(dir.empty() ? "the current folder" : dir) << ": " << ec.message()
        << "\n";
    return kTrouble;
  }
  Io io{out, err};
  if (wait) io.lockWait = std::chrono::milliseconds(-1);
  if (*find) return Find(folder, patterns, io);
  if (*volumes) return Volumes(folder, io);
  if (*dupes) return Dupes(folder, io);
  if (*exportCmd) return Export(folder, format == "json" ? ExportFormat::Json : ExportFormat::Csv, io);
  if (*check) return Check(folder, io);
  if (*read) return Read(folder, paths, io);
  if (*deleteCmd) return Delete(folder, labels, io);
  if (*init) return Init(folder, drive, io);
  command = false;
  return program(folder);
}

}  // namespace

}  // namespace cli
