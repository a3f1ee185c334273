#pragma once
// The catalogue folder is shared by every session opened on it (two
// terminals, the screen program beside the command line). A change of its
// files holds the folder's lock exclusively from the first read it depends
// on to its last sync; a reader shares the lock while it opens the files, so
// that it sees them either before a change or after it, never half-way.
#include <string>

#include "dos/dos.h"

namespace catalogue {

// A journal that no running change holds was left by a change that was cut,
// and it cannot be finished here (a folder this user may not write).
struct CutChange {};

// The catalogue's own files are changed only where they are: one of them
// that is a link (to a stick, say) refuses every change, so that no change
// is ever half written through a link and half beside it. Reading follows
// the link.
struct LinkedFile {
  std::string name;
};

// The exclusive hold of a change. Before it returns, a change that another
// session left cut is finished or rolled back, so that the new change starts
// from whole files. Two entries that are one name to DOS make the folder
// unsafe to change: an access error (75), through `dos`'s policy. So is a
// catalogue file that is a link; without a handler that is LinkedFile.
dos::Dos::Hold HoldForChange(dos::Dos& dos);

// A shared hold for reading whole files; a change cut by a session that
// died is finished first. Throws CutChange when it cannot be.
dos::Dos::Hold HoldForReading(dos::Dos& dos);

// Whether a change was announced in the journal and not ended.
bool JournalPresent(dos::Dos& dos);

// Error 75 through `dos`'s policy when the folder holds two entries that are
// one name to DOS.
void RefuseCaseTwins(dos::Dos& dos);

}  // namespace catalogue
