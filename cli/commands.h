#pragma once
// The command-line commands: each works on one catalogue folder, writes its
// answer on `out` and its complaints on `err`, and gives the exit status.
#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// Exit statuses, as grep has them: found / nothing found or faults / trouble.
inline constexpr int kOk = 0;
inline constexpr int kNone = 1;
inline constexpr int kTrouble = 2;

struct Io {
  std::ostream& out;
  std::ostream& err;
  // How long another session's change is waited for before the command
  // gives up; negative: however long it takes (--wait).
  std::chrono::milliseconds lockWait{5000};
};

using Folder = std::filesystem::path;

struct FactFilter;
int Find(const Folder& folder, const std::vector<std::string>& patterns, Io io);
// With GIF.DB: a pattern matches the whole name too, and the filters test
// the pictures' exact facts.
int Find(const Folder& folder, const std::vector<std::string>& patterns, const FactFilter& filter, Io io);
int Volumes(const Folder& folder, Io io);
int Dupes(const Folder& folder, Io io);
enum class ExportFormat { Csv, Json };
int Export(const Folder& folder, ExportFormat format, Io io);
int Check(const Folder& folder, Io io);
// Reads each path (a drive letter, or a folder, disk image or device) as the
// read-volume screen reads the default drive, with the settings' file
// pattern, and adds its volume; one line each on `out`. 1 when any volume
// was refused, 2 when any could not be read. Each disk is read with every
// folder below the path, unless `oneFolder`; `thumbnails` false: the
// pictures' dimensions alone (--no-thumbnails).
struct ReadOptions {
  bool oneFolder = false;
  bool thumbnails = true;
};
int Read(const Folder& folder, const std::vector<std::string>& paths, Io io, ReadOptions options = {});
// Deletes each volume named exactly (11 characters, as the delete screen
// compares them); one line each. 1 when any was not catalogued.
int Delete(const Folder& folder, const std::vector<std::string>& labels, Io io);
// As Check, and drops what GIF.DB holds of volumes that GIF.VOL does not.
int Check(const Folder& folder, bool repair, Io io);
// Writes the settings file; refuses when one exists. No drive: the folder's
// disks/ when it has one, else A:.
int Init(const Folder& folder, const std::optional<std::string>& drive, Io io);

}  // namespace cli
