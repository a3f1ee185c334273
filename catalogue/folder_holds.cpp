#include "catalogue/folder_holds.h"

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

dos::Dos::Hold HoldForChange(dos::Dos& dos) {
  // Inside a change already (a read of a disk is one change from its DIR on).
  if (dos.HoldsLock(dos::LockMode::Exclusive)) return dos.HoldLock(dos::LockMode::Exclusive);
  dos::Dos::Hold hold = dos.HoldLock(dos::LockMode::Exclusive);
  RefuseCaseTwins(dos);
  if (JournalPresent(dos)) {
    dos::Dos quiet = dos.Quiet();
    RecoverCatalogueFiles(quiet);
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
