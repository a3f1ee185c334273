/*
 * Takes the lock a command needs on the catalogue folder and turns each way of failing into one
 * message on io.err and nullopt. It first refuses a folder where two names differ only in case. It
 * then tries a shared lock once without waiting, to learn whether the folder keeps locks at all.
 * Only after that does it set the wait from io.lockWait and take the real hold through the
 * catalogue helpers or the view.
 */
#include "cli/folder_hold.h"

#include <cstring>
#include <ostream>

#include "catalogue/folder_holds.h"
#include "catalogue/journal.h"
#include "cli/text_out.h"
#include "dos/folder_lock.h"
#include "dos/names.h"

namespace cli {

std::optional<dos::Dos::Hold> HoldFolder(const Folder& folder, HoldFor purpose, Io io) {
  dos::Dos dos(folder);
  return HoldFolder(dos, purpose, io);
}

std::optional<dos::Dos::Hold> HoldFolder(dos::Dos& dos, HoldFor purpose, Io io) {
  const Folder& folder = dos.Folder();
  const std::string where = Printable(folder.string());
  if (auto twin = dos::CaseTwin(folder)) {
    io.err << "pictdex: " << where << " holds two files named " << Printable(*twin)
           << " in different case; to DOS they are one file, so nothing is read or changed there"
              " until one of them is renamed or removed\n";
    return std::nullopt;
  }
  // Only the Checking case uses mode, and there purpose is never Change, so that lock is shared.
  const dos::LockMode mode =
      purpose == HoldFor::Change ? dos::LockMode::Exclusive : dos::LockMode::Shared;
  try {
    // Tried once for its own sake: a folder that keeps no locks says why.
    dos::FolderLock::Try(folder, dos::LockMode::Shared);
  } catch (const dos::LockUnavailable& e) {
    io.err << "pictdex: " << where << ": the catalogue folder cannot be locked against other"
           << " sessions (" << std::strerror(e.err) << "), so nothing is done there\n";
    return std::nullopt;
  }
  dos.SetLockWait(dos::WaitUpTo(io.lockWait));
  try {
    switch (purpose) {
      // Reading and Change go through the catalogue helpers; Checking takes the view's plain lock.
      case HoldFor::Reading: return catalogue::HoldForReading(dos);
      case HoldFor::Checking: return dos.HoldLock(mode);
      case HoldFor::Change: return catalogue::HoldForChange(dos);
    }
  } catch (const dos::LockBusy&) {
    io.err << "pictdex: another session is changing the catalogue in " << where
           << "; try again when it is done, or wait for it with --wait\n";
  } catch (const catalogue::CutChange&) {
    io.err << "pictdex: a change of the catalogue in " << where << " was cut short ("
           << catalogue::kJournalFile << ") and cannot be finished by this user; start pictdex"
           << " where the folder may be written to finish it\n";
  } catch (const catalogue::LinkedFile& link) {
    io.err << "pictdex: " << where << ": " << Printable(link.name)
           << " is a link; the catalogue's files are changed only where they are, never through a link,"
              " so nothing is changed there\n";
  } catch (const dos::RunError& e) {
    io.err << "pictdex: " << where << ": the catalogue folder cannot be locked (DOS error "
           << e.number << ")\n";
  }
  return std::nullopt;
}

}  // namespace cli
