#include "catalogue/recovery.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/journal.h"
#include "catalogue/rewrite.h"
#include "catalogue/volume_facts.h"
#include "dos/dos.h"
#include "dos/names.h"

namespace catalogue {
namespace {

using Pairs = std::vector<std::pair<std::string, std::vector<std::string>>>;

void DeleteIfThere(dos::Dos& dos, std::string_view name) {
  try {
    // Any entry of the name, a link that leads nowhere too.
    if (dos.Retrying([&] { return dos::FindNoCase(dos.Folder(), name).has_value(); })) dos.Delete(name);
  } catch (const dos::RunError&) {
    // One that cannot go now is no danger to this run; try next start.
  }
}

bool EmptyFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec;
}

// Undoes a cut add, or finishes a cut delete: the volume leaves both files.
bool RollVolumeChange(dos::Dos& dos) {
  CatalogueFiles files(dos);
  std::optional<JournalEntry> entry;
  try {
    if (!dos.Retrying([&] { return dos::FindNoCase(dos.Folder(), kJournalFile).has_value(); })) return false;
    // The journal is never written through a link: one there is not ours.
    std::error_code ec;
    if (std::filesystem::is_symlink(dos.Resolve(kJournalFile), ec)) {
      DeleteIfThere(dos, kJournalFile);
      return false;
    }
    // A journal that a running session holds is its change in progress,
    // even where the folder's lock file was removed under it.
    if (!TakeJournal(files)) return false;
    entry = ReadJournal(files);
  } catch (const dos::RunError&) {
    return false;  // unreadable now: leave it for the next start
  }
  try {
    if (entry) {
      // An add's T.CAT is the whole catalogue and a delete's TEMP.CAT the new
      // one; an add's TEMP.CAT holds only the volume's own lines.
      const std::string cat(entry->change == kAddingVolume ? kSortedCatalogue : kSortedNewLines);
      dos.FinishCutReplacements(
          {{std::string(kCatalogueFile), {cat}}, {std::string(kVolumeFile), {std::string(kSortedVolumes)}}});
      // The journal is written after the listing is gone, so `tempdir` is
      // never one of them: a cut change must not take the listing of the next.
      for (std::string_view name : kChangeWorkingFiles)
        if (name != kVolumeListing) DeleteIfThere(dos, name);
      if (files.Exists(kVolumeFile)) DropFromVolumeFile(files, entry->name);
      if (files.Exists(kCatalogueFile)) DropFromCatalogueFile(files, entry->name);
      // The very first add rolled back leaves no catalogue, as before it.
      if (entry->change == kAddingVolume && entry->firstCatalogue && files.Exists(kCatalogueFile) &&
          EmptyFile(dos.Resolve(kCatalogueFile)))
        files.DeleteFile(kCatalogueFile);
      // Its whole names go with it; a GIF.DB that cannot be changed now is
      // no reason to keep the catalogue's own change cut.
      DropVolumeFacts(dos, entry->name);
    }
    // A journal cut while being written came before any file was touched.
    files.CloseAll();
    EndVolumeChange(files);
  } catch (const dos::RunError&) {
    dos.DropAll();
    return false;  // the journal stays, and the next start rolls it again
  }
  return entry.has_value();
}

}  // namespace

bool RecoverCatalogueFiles(dos::Dos& dos) {
  // A journal under a lock another session holds is its change in progress,
  // not a crash: only the holder of the lock may roll anything.
  std::optional<dos::Dos::Hold> hold;
  try {
    hold = dos.TryHoldLock(dos::LockMode::Exclusive);
    if (!hold || dos::CaseTwin(dos.Folder())) return false;
  } catch (const dos::RunError&) {
    return false;
  }
  bool rolled = RollVolumeChange(dos);

  // T.CAT is the whole sorted catalogue of an add; TEMP.CAT is the new
  // catalogue of a deletion (in an add it only ever holds the new lines).
  const Pairs pairs{
      {std::string(kCatalogueFile), {std::string(kSortedCatalogue), std::string(kSortedNewLines)}},
      {std::string(kVolumeFile), {std::string(kSortedVolumes)}},
  };
  try {
    dos.FinishCutReplacements(pairs);
  } catch (const dos::RunError&) {
    // Unreadable now: the cut rename stays as it is for the next start.
  }

  // With the target in place a leftover is stale: it was cut before the old
  // file went, and keeping it would let a later cut pick an old copy.
  for (const auto& [target, candidates] : pairs) {
    // Only beside a whole file: where the catalogue is a folder or a link
    // that leads nowhere now, a leftover may be the one good copy.
    bool present = false;
    try {
      std::error_code ec;
      present = std::filesystem::is_regular_file(dos.Resolve(target), ec);
    } catch (const dos::RunError&) {
      // No whole file to be sure of: the leftovers are kept.
    }
    if (!present) continue;
    for (const std::string& leftover : candidates) DeleteIfThere(dos, leftover);
  }
  try {
    dos.RemoveLeftoverTemporaries();
  } catch (const dos::RunError&) {
    // Leftovers harm nothing; the next start removes them.
  }
  return rolled;
}

}  // namespace catalogue

namespace catalogue {

void ClearStaleWorkingFiles(dos::Dos& dos) {
  std::optional<dos::Dos::Hold> hold;
  try {
    hold = dos.TryHoldLock(dos::LockMode::Exclusive);
    if (!hold || dos::CaseTwin(dos.Folder()) || dos.Exists(kJournalFile)) return;
  } catch (const dos::RunError&) {
    return;
  }
  for (const char* name : {"tempdir", "tempfile", "TEMPDATA"}) DeleteIfThere(dos, name);
}

}  // namespace catalogue
