#include "catalogue/folder_holds.h"

#include <sys/stat.h>

#include "catalogue/file_names.h"
#include "catalogue/journal.h"
#include "catalogue/recovery.h"
#include "dos/names.h"

namespace catalogue {

bool JournalPresent(dos::Dos& dos) {
  return dos.Retrying([&] { return dos::FindNoCase(dos.Folder(), kJournalFile).has_value(); });
}

void RefuseCaseTwins(dos::Dos& dos) {
  dos.Retrying([&] {
    if (dos::CaseTwin(dos.Folder())) throw dos::RunError(dos::kPathFileAccessError);
  });
}

namespace {

void RefuseLinkedFiles(dos::Dos& dos) {
  for (std::string_view name : {kCatalogueFile, kVolumeFile}) {
    const bool link = dos.Retrying([&] {
      auto found = dos::FindNoCase(dos.Folder(), name);
      struct stat st;
      return found && ::lstat((dos.Folder() / *found).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    });
    if (!link) continue;
    if (dos.Handled()) {
      dos.NoteDoing("changing " + std::string(name));
      dos.Fail(dos::RunError(dos::kPathFileAccessError, "it is a link, and nothing is written through a link"));
      return RefuseLinkedFiles(dos);  // the handler's retry
    }
    throw LinkedFile{std::string(name)};
  }
}

}  // namespace

dos::Dos::Hold HoldForChange(dos::Dos& dos) {
  // Inside a change already (a read of a disk is one change from its DIR on).
  if (dos.HoldsLock(dos::LockMode::Exclusive)) return dos.HoldLock(dos::LockMode::Exclusive);
  dos::Dos::Hold hold = dos.HoldLock(dos::LockMode::Exclusive);
  RefuseCaseTwins(dos);
  RefuseLinkedFiles(dos);
  if (JournalPresent(dos)) {
    dos::Dos quiet = dos.Quiet();
    RecoverCatalogueFiles(quiet);
    // A journal another session holds is its change going on: this folder
    // is busy, whatever became of its lock file.
    if (JournalPresent(dos) && !dos.TakeHeld(kJournalFile)) throw dos::LockBusy();
  }
  return hold;
}

dos::Dos::Hold HoldForReading(dos::Dos& dos) {
  for (bool recovered = false;;) {
    {
      dos::Dos::Hold hold = dos.HoldLock(dos::LockMode::Shared);
      if (!JournalPresent(dos)) return hold;
    }
    if (recovered) {
      // On the screen: the access error's dialog, and back to the main screen.
      if (dos.Handled()) dos.Fail(dos::kPathFileAccessError);
      throw CutChange{};
    }
    // Nobody holds the journal while we share the lock: its change was cut.
    dos::Dos quiet = dos.Quiet();
    try {
      dos::Dos::Hold change = quiet.HoldLock(dos::LockMode::Exclusive);
      RecoverCatalogueFiles(quiet);
    } catch (const dos::LockBusy&) {
      throw;
    } catch (const dos::RunError&) {
      // No lock to be had for the change: a folder not ours to write.
      if (dos.Handled()) dos.Fail(dos::kPathFileAccessError);
      throw CutChange{};
    }
    recovered = true;
  }
}

}  // namespace catalogue
