#pragma once
// Run at start-up before anything reads the catalogue, and after a command
// was given up half-way.
namespace dos {
class Dos;
}

namespace catalogue {

// Finishes a replacement of the catalogue or volume file that a crash cut
// between deleting the old file and renaming the new one; takes the volume of
// a cut add or delete out of both files (see journal.h); removes leftovers of
// replacements that never reached the delete. Failures here are left for the
// next start: `dos` should be a quiet view. True when a volume change was
// rolled, so that the figures want counting again.
// Runs only under the folder's exclusive lock, taken here when it is free
// now: a journal under a lock another session holds is its change in
// progress. Nothing runs in a folder that holds two entries of one DOS name.
bool RecoverCatalogueFiles(dos::Dos& dos);

// Start-up, after the recovery: the working files of a read that was cut
// before its journal (the listing, the converted lines) serve no one now.
// Only under the lock and with no journal left.
void ClearStaleWorkingFiles(dos::Dos& dos);

}  // namespace catalogue
