/*
 * Keeps the journal of a volume change as a held file of up to three written lines: the change
 * letter, the 11-character volume name, and a marker when no catalogue existed before.
 * BeginVolumeChange writes it, EndVolumeChange deletes it, and ReadJournal reads it back.
 */
#include "catalogue/journal.h"

#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "catalogue/writing_rule.h"

namespace catalogue {

namespace {
constexpr std::string_view kFirstCatalogue = "NEW";
}

void BeginVolumeChange(CatalogueFiles& files, char change, std::string_view name, bool firstCatalogue) {
  std::string bytes = WrittenLine(std::string(1, change)) + WrittenLine(VolumeName(name));
  if (firstCatalogue) bytes += WrittenLine(kFirstCatalogue);
  // Held by this session until the change ends: a live change is never
  // taken for a cut one.
  files.Dos().WriteHeld(kJournalFile, bytes);
}

void EndVolumeChange(CatalogueFiles& files) { files.Dos().DeleteHeld(kJournalFile); }

bool TakeJournal(CatalogueFiles& files) { return files.Dos().TakeHeld(kJournalFile); }

std::optional<JournalEntry> ReadJournal(CatalogueFiles& files) {
  if (!files.Exists(kJournalFile)) return std::nullopt;
  int handle = files.Open(kJournalFile, dos::OpenMode::Input);
  JournalEntry entry;
  std::string change, name, first;
  // Each item is read only while one is left, so a journal cut short leaves the later strings
  // empty rather than raising error 62.
  if (!files.AtEnd(handle)) change = files.ReadItem(handle);
  if (!files.AtEnd(handle)) name = files.ReadItem(handle);
  if (!files.AtEnd(handle)) first = files.ReadItem(handle);
  files.Close(handle);
  // An unknown change letter, or a name that is not 11 characters wide or is all blanks, gives no
  // entry.
  if (change.size() != 1 || (change[0] != kAddingVolume && change[0] != kDeletingVolume) ||
      name.size() != kVolumeNameWidth || name == std::string(kVolumeNameWidth, ' '))
    return std::nullopt;
  entry.change = change[0];
  entry.name = name;
  entry.firstCatalogue = first == kFirstCatalogue;
  return entry;
}

}  // namespace catalogue
