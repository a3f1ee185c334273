#pragma once
// A change that touches both catalogue files (adding or deleting a volume)
// is announced first in the journal GIF.JNL: what is done and to which
// volume. A crash leaves the journal behind, and the start-up recovery then
// takes that volume out of both files: an add that was cut is undone, a
// delete that was cut is finished. Either way the volume is wholly in or
// wholly out, and no other volume's line is touched.
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

class CatalogueFiles;

inline constexpr std::string_view kJournalFile = "GIF.JNL";

inline constexpr char kAddingVolume = 'A';
inline constexpr char kDeletingVolume = 'D';

struct JournalEntry {
  char change = 0;   // kAddingVolume or kDeletingVolume
  std::string name;  // the volume name, 11 characters
  // There was no catalogue file before the change: rolled back, there is
  // none again.
  bool firstCatalogue = false;
};

// Written and on the disk before the first file of the change is touched.
void BeginVolumeChange(CatalogueFiles& files, char change, std::string_view name,
                       bool firstCatalogue = false);
// The change is complete.
void EndVolumeChange(CatalogueFiles& files);

// Whether the journal is free to be rolled: no running session holds it
// (or this one does). It is held from then on, until EndVolumeChange.
bool TakeJournal(CatalogueFiles& files);

// The journal left by a change that was cut; nothing when there is none or
// it was itself cut while being written (then no file was touched yet).
std::optional<JournalEntry> ReadJournal(CatalogueFiles& files);

}  // namespace catalogue
