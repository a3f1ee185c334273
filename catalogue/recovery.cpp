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

namespace catalogue {
namespace {

using Pairs = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The temporaries of an add or a delete (their names as the program writes them).
const char* const kChangeTemporaries[] = {"tempdir", "tempfile", "TEMPDATA", "TEMP.CAT",
                                          "T.CAT",   "TEMP.VOL"};

void DeleteIfThere(dos::Dos& dos, std::string_view name) {
  try {
    if (dos.Exists(name)) dos.Delete(name);
  } catch (const dos::RunError&) {
    // One that cannot go now is no danger to this run; try next start.
  }
}

// Undoes a cut add, or finishes a cut delete: the volume leaves both files.
bool RollVolumeChange(dos::Dos& dos) {
  CatalogueFiles files(dos);
  std::optional<JournalEntry> entry;
  try {
    if (!files.Exists(kJournalFile)) return false;
    entry = ReadJournal(files);
  } catch (const dos::RunError&) {
    return false;  // unreadable now: leave it for the next start
  }
  try {
    if (entry) {
      // An add's T.CAT is the whole catalogue and a delete's TEMP.CAT the new
      // one; an add's TEMP.CAT holds only the volume's own lines.
      const std::string cat = entry->change == kAddingVolume ? "T.CAT" : "TEMP.CAT";
      dos.FinishCutReplacements(
          {{std::string(kCatalogueFile), {cat}}, {std::string(kVolumeFile), {"TEMP.VOL"}}});
      for (const char* name : kChangeTemporaries) DeleteIfThere(dos, name);
      if (files.Exists(kVolumeFile)) DropFromVolumeFile(files, entry->name);
      if (files.Exists(kCatalogueFile)) DropFromCatalogueFile(files, entry->name);
      // Its whole names go with it; a GIF.DB that cannot be changed now is
      // no reason to keep the catalogue's own change cut.
      DropVolumeFacts(dos, entry->name);
    }
    // A journal cut while being written came before any file was touched.
    files.CloseAll();
    EndVolumeChange(files);
  } catch (const dos::RunError&) {
    files.CloseAll();
    return false;  // the journal stays, and the next start rolls it again
  }
  return entry.has_value();
}

}  // namespace

bool RecoverCatalogueFiles(dos::Dos& dos) {
  bool rolled = RollVolumeChange(dos);

  // T.CAT is the whole sorted catalogue of an add; TEMP.CAT is the new
  // catalogue of a deletion (in an add it only ever holds the new lines).
  const Pairs pairs{
      {std::string(kCatalogueFile), {"T.CAT", "TEMP.CAT"}},
      {std::string(kVolumeFile), {"TEMP.VOL"}},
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
