#include "catalogue/status.h"

#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "catalogue/fast_count.h"
#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "context/number_text.h"
#include "dos/names.h"

namespace catalogue {

using context::ByteTotalText;
using context::NumberText;

namespace {

// Looks for the catalogue file among the files of the current folder as
// DIR lists them: regular files only. An entry of the catalogue's name
// that it leaves out (a link to a stick that is not mounted, a folder, a
// pipe) is a catalogue that cannot be read, not a missing one: counting it
// as none would throw the volume list away, so it is an access error.
bool CatalogueListed(CatalogueFiles& files) {
  return files.Dos().Retrying([&] {
    const std::optional<dos::Listing> listing = files.Dos().TryDir("", "");
    bool found = false;
    if (listing) {
      for (const dos::Listing::Entry& e : listing->entries)
        found = found || dos::PaddedParts(e.shortName) == dos::PaddedParts(kCatalogueFile);
    }
    if (!found && dos::FindNoCase(files.Dos().Folder(), kCatalogueFile))
      throw dos::RunError(dos::kPathFileAccessError);
    return found;
  });
}

// Inode, size and modification time of each named file, "-" for one missing.
std::string Stamp(dos::Dos& dos, std::initializer_list<std::string_view> names) {
  std::string stamp;
  for (std::string_view name : names) {
    struct stat st;
    auto found = dos::FindNoCase(dos.Folder(), name);
    if (found && ::stat((dos.Folder() / *found).c_str(), &st) == 0) {
      stamp += std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) + ':' +
               std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
    } else {
      stamp += '-';
    }
    stamp += ' ';
  }
  return stamp;
}

std::string CountedFilesStamp(dos::Dos& dos) { return Stamp(dos, {kCatalogueFile, kVolumeFile}); }
std::string SettingsStamp(dos::Dos& dos) { return Stamp(dos, {kSettingsFile}); }

// A new volume file is a change: only under the folder's exclusive lock,
// never beside another session's change (its catalogue may be missing only
// for the moment), nor where two entries are one name to DOS.
bool MayWriteVolumeFile(dos::Dos& dos, std::optional<dos::Dos::Hold>& hold) {
  try {
    if (dos::CaseTwin(dos.Folder())) return false;
    if (dos.HoldsLock(dos::LockMode::Exclusive)) return true;
    if (dos.HoldsLock(dos::LockMode::Shared)) return false;
    dos::Dos quiet = dos.Quiet();
    hold = quiet.TryHoldLock(dos::LockMode::Exclusive);
    return hold.has_value();
  } catch (const dos::RunError&) {
    return false;
  }
}

void WriteEmptyVolumeFile(CatalogueFiles& files) {
  int handle = files.Open(kVolumeFile, dos::OpenMode::Output);
  files.WriteLine(handle, HeaderLine());
  files.Close(handle);
}

// True when it wrote the volume file anew.
bool Recount(CatalogueFiles& files, context::CatalogueStatus& result, bool count = true) {
  result.CatalogueExists = 0;
  result.FileCount = result.VolumeCount = result.SizeTotal = 0;
  result.ByteTotalText = result.FileCountText = "0";

  if (!CatalogueListed(files)) {
    // No catalogue, so no volumes: the volume file starts over.
    std::optional<dos::Dos::Hold> hold;
    if (!MayWriteVolumeFile(files.Dos(), hold)) return false;
    WriteEmptyVolumeFile(files);
    return true;
  }
  result.CatalogueExists = 1;
  if (!count) return false;

  // Every item of each file, exactly as reading them one by one would count.
  int handle = files.Open(kCatalogueFile, dos::OpenMode::Input);
  const ItemTally lines = CountItems(files, handle);
  result.SizeTotal = lines.kTotal;
  result.FileCount = lines.items;
  files.CloseAll();
  result.ByteTotalText = ByteTotalText(result.SizeTotal);
  result.FileCountText = NumberText(result.FileCount);

  handle = files.Open(kVolumeFile, dos::OpenMode::Input);
  result.VolumeCount = CountItems(files, handle).items;
  files.CloseAll();
  // The header line is no volume; a file that lost it still has none fewer than 0.
  result.VolumeCount = std::max<int64_t>(0, result.VolumeCount - 1);
  result.VolumeCountText = NumberText(result.VolumeCount);
  return false;
}

}  // namespace

void RecountCatalogue(CatalogueFiles& files, context::CatalogueStatus& status) {
  // Taken first: a change made while counting shows at the next look. Kept
  // for a count given up too, which is not tried again until they change.
  status.CountedFiles = CountedFilesStamp(files.Dos());
  context::CatalogueStatus result = status;
  // The volume file this count wrote is no change of another session's.
  if (Recount(files, result)) result.CountedFiles = CountedFilesStamp(files.Dos());
  status = result;
}

void ComputeStatus(int mode, CatalogueFiles& files, context::CatalogueStatus& status, context::Settings& settings) {
  if (mode == kWithoutCounts) {
    context::CatalogueStatus result = status;
    Recount(files, result, false);
    status.CatalogueExists = result.CatalogueExists;
  } else if (mode != kSettingsOnly) {
    RecountCatalogue(files, status);
  }
  status.ReadSettingsFile = SettingsStamp(files.Dos());
  ReadSettings(files, settings);
}

bool RecountIfChanged(CatalogueFiles& files, context::CatalogueStatus& status, context::Settings& settings) {
  // Never counted (a status given whole): nothing to compare with.
  if (status.CountedFiles.empty()) return false;
  dos::Dos& dos = files.Dos();
  std::optional<dos::Dos::Hold> hold;
  if (!dos.HoldsLock(dos::LockMode::Shared)) {
    dos::Dos quiet = dos.Quiet();
    try {
      hold = quiet.TryHoldLock(dos::LockMode::Shared);
    } catch (const dos::RunError&) {
    }
    if (!hold) return false;
  }
  if (CountedFilesStamp(dos) != status.CountedFiles) {
    ComputeStatus(0, files, status, settings);
    return true;
  }
  if (SettingsStamp(dos) != status.ReadSettingsFile) {
    ComputeStatus(kSettingsOnly, files, status, settings);
    return true;
  }
  return false;
}

}  // namespace catalogue
