#pragma once
// The catalogue folder held while a command works on it: shared while it
// reads, so that it sees the files before or after another session's change
// and never half-way; exclusive while it changes them. A busy folder is
// waited for a few seconds (without limit when asked), then given up.
#include <optional>

#include "cli/commands.h"
#include "dos/dos.h"

namespace cli {

enum class HoldFor {
  Reading,   // a change cut by a session that died is finished first
  Checking,  // as it stands: `check` reports a cut change itself
  Change,
};

// The hold, or nullopt after a complaint on io.err (the command then ends
// with kTrouble): another session kept the folder, the folder cannot be
// locked, two of its entries are one name to DOS, or a cut change cannot be
// finished here.
std::optional<dos::Dos::Hold> HoldFolder(const Folder& folder, HoldFor purpose, Io io);
// The same on a view of the folder that goes on to do the work: holds nest
// within one view, never across two.
std::optional<dos::Dos::Hold> HoldFolder(dos::Dos& dos, HoldFor purpose, Io io);

}  // namespace cli
