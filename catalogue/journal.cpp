#include "catalogue/journal.h"

#include "catalogue/files.h"
#include "catalogue/lines.h"

namespace catalogue {

namespace {
constexpr std::string_view kFirstCatalogue = "NEW";
}

void BeginVolumeChange(CatalogueFiles& files, char change, std::string_view name, bool firstCatalogue) {
  int handle = files.Open(kJournalFile, dos::OpenMode::Output);
  files.WriteLine(handle, std::string(1, change));
  files.WriteLine(handle, VolumeName(name));
  if (firstCatalogue) files.WriteLine(handle, kFirstCatalogue);
  files.Close(handle);  // synced, and the folder with it
}

void EndVolumeChange(CatalogueFiles& files) { files.DeleteFile(kJournalFile); }

std::optional<JournalEntry> ReadJournal(CatalogueFiles& files) {
  if (!files.Exists(kJournalFile)) return std::nullopt;
  int handle = files.Open(kJournalFile, dos::OpenMode::Input);
  JournalEntry entry;
  std::string change, name, first;
  if (!files.AtEnd(handle)) change = files.ReadItem(handle);
  if (!files.AtEnd(handle)) name = files.ReadItem(handle);
  if (!files.AtEnd(handle)) first = files.ReadItem(handle);
  files.Close(handle);
  if (change.size() != 1 || (change[0] != kAddingVolume && change[0] != kDeletingVolume) ||
      name.size() != kVolumeNameWidth || name == std::string(kVolumeNameWidth, ' '))
    return std::nullopt;
  entry.change = change[0];
  entry.name = name;
  entry.firstCatalogue = first == kFirstCatalogue;
  return entry;
}

}  // namespace catalogue
