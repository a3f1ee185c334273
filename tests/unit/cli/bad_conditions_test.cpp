// The command line under bad conditions: an answer that cannot be written is
// trouble, and special or damaged catalogue files never hang a command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <streambuf>

#include "catalogue/lines.h"
#include "cli/commands.h"
#include "cli/main.h"
#include "support/fixture.h"

namespace {

// Standard output on a full disk: every write fails.
class FullDisk : public std::streambuf {
 protected:
  // Each single character written fails, which sets badbit on the stream that uses this buffer.
  int_type overflow(int_type) override { return traits_type::eof(); }
  // Reporting no characters written for a block makes the stream set badbit on the short write.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

struct Outcome {
  int status;
  std::string err;
};

// Puts the program name first as argv[0]. The argv pointers point into args, which lives until
// cli::Main returns. The last argument is what cli::Main runs when no command is given; here it
// does nothing and returns 0.
Outcome Main(std::vector<std::string> args, std::ostream& out) {
  args.insert(args.begin(), "pictdex");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream err;
  // Messages go to a separate stream that works, so the error text can be checked even though out
  // fails.
  int status = cli::Main(static_cast<int>(argv.size()), argv.data(), out, err,
                         [](const std::filesystem::path&) { return 0; });
  return {status, err.str()};
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
};

class UnwritableOutput : public testing::TestWithParam<CommandCase> {};

TEST_P(UnwritableOutput, IsAnErrorMessageAndStatusTwo) {
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  // A copy on a second disk, so that dupes has an answer to give.
  folder.WriteQuoted("GIF.CAT", {catalogue::CatalogueLine("SUNSET", 2999550, "HOLIDAY"),
                                 catalogue::CatalogueLine("SUNSET", 2999550, "TRAVEL")});
  // 2999550 bytes stands for 2900 k, so each volume line agrees with its catalogue line and each
  // command has a real answer to write.
  folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), catalogue::VolumeLine("HOLIDAY", 2900, 1),
                                 catalogue::VolumeLine("TRAVEL", 2900, 1)});
  // An empty folder for read to take as a disk.
  std::filesystem::create_directory(folder.Path() / "disk");
  std::vector<std::string> args = {"-C", folder.Path().string()};
  // arg is a copy, so DISK can be swapped for the folder's path before it is passed on.
  for (std::string arg : GetParam().args) {
    if (arg == "DISK") arg = (folder.Path() / "disk").string();
    args.push_back(arg);
  }
  FullDisk full;
  std::ostream out(&full);
  const Outcome r = Main(args, out);
  EXPECT_EQ(r.status, 2);
  // The message names the program and standard output as the place that failed.
  EXPECT_NE(r.err.find("pictdex: standard output: "), std::string::npos) << r.err;
}

// Every command is here, even --help, which must report the failed write rather than end with
// status 0; each case's name field becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, UnwritableOutput,
    testing::Values(CommandCase{"Find", {"find", "sun"}}, CommandCase{"FindAll", {"find", "*.*"}},
                    CommandCase{"Volumes", {"volumes"}}, CommandCase{"Dupes", {"dupes"}},
                    CommandCase{"Csv", {"export", "--format", "csv"}},
                    CommandCase{"Json", {"export", "--format", "json"}}, CommandCase{"Check", {"check"}},
                    CommandCase{"Read", {"read", "DISK"}}, CommandCase{"Delete", {"delete", "HOLIDAY"}},
                    CommandCase{"Help", {"--help"}}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// A pipe, a device or a folder where a catalogue file should be: each
// command says it cannot use it, at once, and changes nothing.
struct SpecialCase {
  const char* name;
  const char* file;
  void (*make)(const std::filesystem::path&);
};

class SpecialCatalogueFile : public testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialCatalogueFile, IsRefusedWithoutWaiting) {
  const SpecialCase& c = GetParam();
  testsupport::TempFolder folder;
  folder.WriteDefaultSettings();
  folder.WriteQuoted("GIF.CAT", {catalogue::CatalogueLine("SUNSET", 2000, "HOLIDAY")});
  folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), catalogue::VolumeLine("HOLIDAY", 2, 1)});
  // The regular file is removed first, because mkfifo, create_symlink and create_directory would
  // each fail on the file already there.
  std::filesystem::remove(folder.Path() / c.file);
  c.make(folder.Path() / c.file);
  using Command = int (*)(const cli::Folder&, cli::Io);
  const std::pair<const char*, Command> commands[] = {
      {"find", [](const cli::Folder& f, cli::Io io) { return cli::Find(f, {"sun"}, io); }},
      {"find *", [](const cli::Folder& f, cli::Io io) { return cli::Find(f, {"*"}, io); }},
      {"volumes", cli::Volumes},
      {"dupes", cli::Dupes},
      {"export", [](const cli::Folder& f, cli::Io io) { return cli::Export(f, cli::ExportFormat::Csv, io); }},
      {"check", cli::Check},
  };
  for (const auto& [name, command] : commands) {
    // Only the commands that read this file meet it: volumes reads the volume file alone.
    const bool readsIt = std::string_view(c.file) == "GIF.VOL"
                             ? std::string_view(name) == "volumes" || std::string_view(name) == "check"
                             : std::string_view(name) != "volumes";
    if (!readsIt) continue;
    std::ostringstream out, err;
    // Opening a FIFO for reading blocks until a writer comes, and /dev/zero never ends, so a
    // command that waited would hang the test instead of returning 2.
    EXPECT_EQ(command(folder.Path(), cli::Io{out, err}), 2) << name;
    EXPECT_NE(err.str().find(c.file), std::string::npos) << name << ": " << err.str();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpecialCatalogueFile,
    testing::Values(SpecialCase{"CatalogueFifo", "GIF.CAT", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
                    SpecialCase{"VolumeFifo", "GIF.VOL", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
                    SpecialCase{"CatalogueIsZeroDevice", "GIF.CAT",
                                [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
                    SpecialCase{"CatalogueIsAFolder", "GIF.CAT",
                                [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }}),
    [](const testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

}  // namespace
