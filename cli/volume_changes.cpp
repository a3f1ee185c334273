// `read` and `delete`: volumes added and deleted from the shell by the very
// file work of the read-volume and delete screens, after the start-up's
// recovery and count, as the program itself would do them.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "catalogue/file_names.h"
#include "catalogue/facts_store.h"
#include "catalogue/files.h"
#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/read_volume.h"
#include "catalogue/recovery.h"
#include "catalogue/rewrite.h"
#include "catalogue/size_units.h"
#include "catalogue/status.h"
#include "catalogue/volume_facts.h"
#include "cli/commands.h"
#include "cli/file_errors.h"
#include "cli/folder_hold.h"
#include "cli/text_out.h"
#include "dos/names.h"

namespace cli {
namespace {

// A drive letter with or without a DOS path ("A:", "B:\PICS\") stands as it
// is; any other path names a folder, an image or a device, from where the
// shell stands (not the catalogue folder), and a drive text ends with "/".
std::string DriveText(std::string path) {
  const bool letter = path.size() >= 2 && path[1] == ':' &&
                      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (letter) return path;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (!ec) path = absolute.string();
  if (!path.ends_with('/')) path += '/';
  return path;
}

std::string Shown(std::string_view volumeName) { return Printable(catalogue::WithoutTrailingBlanks(volumeName)); }

std::string Figures(int64_t files, int64_t sizeK) {
  return std::to_string(files) + (files == 1 ? " file " : " files ") + catalogue::SizeFigure(sizeK);
}

// What the program does first: a change a crash cut is rolled, the
// catalogue counted (a folder without one gets its empty volume file) and
// the settings read.
struct Session {
  Session(const Session&) = delete;
  // `hold` is the folder's lock for the whole command, on this view.
  Session(const Folder& folder, const std::function<std::optional<dos::Dos::Hold>(dos::Dos&)>& hold)
      : dos(folder), files(dos) {
    lock = hold(dos);
    if (!lock) return;
    catalogue::RecoverCatalogueFiles(dos);
    // What a cut read left under the working files' names (or what someone
    // put there) is gone before this read makes them anew.
    catalogue::ClearStaleWorkingFiles(dos);
    // Read and delete show no figures of the whole: nothing is counted.
    catalogue::ComputeStatus(catalogue::kWithoutCounts, files, status, settings);
    catalogue::DropFactsOfVolumesGone(files);
  }
  dos::Dos dos;
  std::optional<dos::Dos::Hold> lock;
  catalogue::CatalogueFiles files;
  context::CatalogueStatus status;
  context::Settings settings;
};

// Null after a complaint on err. Held by pointer: the files keep a
// reference to the session's DOS view.
std::unique_ptr<Session> OpenSession(const Folder& folder, Io io) {
  try {
    auto session = std::make_unique<Session>(
        folder, [&](dos::Dos& dos) { return HoldFolder(dos, HoldFor::Change, io); });
    if (!session->lock) return nullptr;  // said why on err
    return session;
  } catch (const dos::RunError& e) {
    io.err << "pictdex: the catalogue in " << Printable(folder.string()) << " cannot be opened: "
           << DosErrorText(e.number) << "\n";
    return nullptr;
  }
}

// A read given up half-way leaves nothing of the volume: the listing's
// working files go, as the error handler removes them, and a change the
// journal announced is rolled back.
void GiveUp(dos::Dos& dos) {
  dos.DropAll();
  for (std::string_view name : {catalogue::kVolumeListing, catalogue::kConvertedLines}) {
    try {
      if (dos.Exists(name)) dos.Delete(name);
    } catch (const dos::RunError&) {
    }
  }
  catalogue::RecoverCatalogueFiles(dos);
}

std::string ReadError(int number) {
  // A listing cut short: the drive had no disk, or the path nothing to list.
  if (number == dos::kInputPastEnd) return "no disk can be read there (not ready, or no such folder or image)";
  return DosErrorText(number);
}


// GIF.DB's trouble said once for the whole command.
struct FactsComplaint {
  explicit FactsComplaint(Io io) : io(io) {}
  void operator()(std::string_view why) {
    if (!std::exchange(said, true))
      io.err << "pictdex: " << catalogue::kFactsFile << ": " << Printable(why)
             << "; the catalogue is changed all the same, without the pictures' whole names\n";
  }
  Io io;
  bool said = false;
};

struct ReadView : catalogue::AddVolumeView {
  explicit ReadView(FactsComplaint& complain) : complain(complain) {}
  void FactsNotKept(std::string_view why) override { complain(why); }
  FactsComplaint& complain;
};

}  // namespace

int Read(const Folder& folder, const std::vector<std::string>& paths, Io io, ReadOptions options) {
  if (HasNoCatalogue(folder)) return NoCatalogue(io, folder);
  // The count makes an empty volume file where there is no catalogue yet;
  // a read that adds nothing takes it away again.
  const bool hadVolumeFile = dos::FindNoCase(folder, catalogue::kVolumeFile).has_value();
  const std::unique_ptr<Session> session = OpenSession(folder, io);
  if (!session) return kTrouble;
  session->dos.SetReadAllFolders(!options.oneFolder);
  FactsComplaint complain(io);
  ReadView quiet(complain);
  int status = kOk;
  bool addedAny = false;
  for (const std::string& path : paths) {
    try {
      const catalogue::AddedVolume added = catalogue::ReadVolumeFromDrive(
          session->files, DriveText(path), session->settings.FilePattern, quiet, catalogue::ReadOptions{options.thumbnails});
      if (added.result == catalogue::AddResult::Added) {
        addedAny = true;
        io.out << "added " << Shown(added.volumeName) << ' ' << Figures(added.fileCount, added.sizeTotal)
               << '\n';
      } else {
        io.out << "refused " << Shown(added.volumeName) << ": already catalogued\n";
        if (status == kOk) status = kNone;
      }
    } catch (const dos::RunError& e) {
      GiveUp(session->dos);
      // "A:" names a drive with its own colon.
      const std::string& trouble = session->dos.LastDirTrouble();
      io.err << "pictdex: " << Printable(path) << (path.ends_with(':') ? " " : ": ") << ReadError(e.number)
             << (e.number == dos::kInputPastEnd && !trouble.empty() ? ": " + Printable(trouble) : "") << "\n";
      status = kTrouble;
    } catch (const std::exception& e) {
      // Whatever else fails (memory, the system) gives up the same way.
      GiveUp(session->dos);
      io.err << "pictdex: " << Printable(path) << ": " << Printable(e.what()) << "\n";
      status = kTrouble;
    }
  }
  if (!addedAny && !hadVolumeFile && !session->files.Exists(catalogue::kCatalogueFile)) {
    try {
      session->files.DeleteFile(catalogue::kVolumeFile);
    } catch (const dos::RunError&) {
    }
  }
  return status;
}

namespace {

// Typed as `volumes` shows it, in any locale; compared as the delete screen
// compares: the exact 11 characters.
std::string TypedVolumeName(const std::string& label) {
  return catalogue::VolumeName(TypedName(label).value_or(label));
}

}  // namespace

int Delete(const Folder& folder, const std::vector<std::string>& labels, Io io) {
  if (HasNoCatalogue(folder)) return NoCatalogue(io, folder);
  // Settings but no catalogue (nor a change to finish): nothing to delete,
  // and a refusal writes nothing.
  if (!dos::FindNoCase(folder, catalogue::kCatalogueFile) && !dos::FindNoCase(folder, catalogue::kJournalFile)) {
    for (const std::string& label : labels)
      io.out << "refused " << Shown(TypedVolumeName(label)) << ": not catalogued\n";
    return kNone;
  }
  const std::unique_ptr<Session> session = OpenSession(folder, io);
  if (!session) return kTrouble;
  catalogue::CatalogueFiles& files = session->files;
  FactsComplaint complain(io);
  int status = kOk;
  for (const std::string& label : labels) {
    const std::string name = TypedVolumeName(label);
    try {
      std::optional<std::string> line;
      if (session->status.CatalogueExists) {
        int handle = files.Open(catalogue::kVolumeFile, dos::OpenMode::Input);
        if (!files.AtEnd(handle)) files.ReadItem(handle);  // the header line
        while (!line && !files.AtEnd(handle)) {
          std::string item = files.ReadItem(handle);
          if (catalogue::VolumeLineName(item) == name) line = std::move(item);
        }
        files.CloseAll();
      }
      if (!line) {
        io.out << "refused " << Shown(name) << ": not catalogued\n";
        if (status == kOk) status = kNone;
        continue;
      }
      if (auto why = catalogue::DeleteVolumeFiles(files, name)) complain(*why);
      io.out << "deleted " << Shown(name) << ' '
             << Figures(catalogue::CountFieldValue(catalogue::CountFieldOf(*line)),
                        catalogue::TotalFieldK(catalogue::TotalFieldOf(*line)))
             << '\n';
    } catch (const dos::RunError& e) {
      GiveUp(session->dos);
      io.err << "pictdex: " << Printable(label) << ": " << DosErrorText(e.number) << "\n";
      status = kTrouble;
    } catch (const std::exception& e) {
      GiveUp(session->dos);
      io.err << "pictdex: " << Printable(label) << ": " << Printable(e.what()) << "\n";
      status = kTrouble;
    }
  }
  return status;
}

}  // namespace cli
