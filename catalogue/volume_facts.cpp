/*
 * Builds one picture's facts from a listing entry and its catalogue line, and writes, drops or
 * prunes a volume's rows in GIF.DB, found in the catalogue folder under any case of its name. Each
 * change opens the store for writing anew. A store failure is never thrown on: the keep and drop
 * calls give its message back, and the pruning pass drops it quietly. Pruning reads GIF.VOL to
 * learn which volumes stay.
 */
#include "catalogue/volume_facts.h"

#include <algorithm>
#include <set>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "dos/dir.h"
#include "dos/dos.h"
#include "dos/names.h"

namespace catalogue {
namespace {

// An existing file keeps the case it is stored under; without one, the name is spelled as
// kFactsFile gives it.
std::string DatabasePath(dos::Dos& dos) {
  auto found = dos::FindNoCase(dos.Folder(), kFactsFile);
  return (dos.Folder() / (found ? *found : std::string(kFactsFile))).string();
}

// "\\PHOTOS\\2024" as "PHOTOS/2024"; the root as "".
std::string FolderPath(std::string_view dosFolder) {
  std::string out;
  for (char c : dosFolder) out += c == '\\' ? '/' : c;
  while (!out.empty() && out.front() == '/') out.erase(out.begin());
  return out;
}

}  // namespace

PictureFacts EntryFacts(const dos::Listing::Entry& e, std::string_view volumeName, std::string line) {
  PictureFacts f;
  f.volume = std::string(volumeName);
  // Taken from the catalogue line, not the entry, so the short name matches the line's base name.
  f.shortName = WithoutTrailingBlanks(BaseNameOf(line));
  f.line = std::move(line);
  // An entry without a long name gets its short name.
  f.longName = e.longName.empty() ? e.shortName : e.longName;
  f.folder = FolderPath(e.folder);
  f.size = static_cast<int64_t>(e.size);
  f.modified = static_cast<int64_t>(e.modified);
  // A GIF's logical screen stands in its first bytes, whatever follows.
  if (auto screen = GifScreenSize(e.head)) {
    f.width = screen->first;
    f.height = screen->second;
  }
  return f;
}

std::optional<std::string> KeepVolumeFacts(dos::Dos& dos, std::string_view volumeName,
                                           const std::vector<PictureFacts>& facts) {
  try {
    FactsStore::Open(DatabasePath(dos), FactsStore::Access::Write)->PutVolume(volumeName, facts);
  } catch (const FactsError& e) {
    return e.what();
  }
  return std::nullopt;
}

std::optional<std::string> DropVolumeFacts(dos::Dos& dos, std::string_view volumeName) {
  // A catalogue without GIF.DB has no rows to drop, and gets no GIF.DB for it.
  if (!dos::FindNoCase(dos.Folder(), kFactsFile)) return std::nullopt;
  try {
    FactsStore::Open(DatabasePath(dos), FactsStore::Access::Write)->DropVolume(volumeName);
  } catch (const FactsError& e) {
    return e.what();
  }
  return std::nullopt;
}

void DropFactsOfVolumesGone(CatalogueFiles& files) {
  if (!dos::FindNoCase(files.Dos().Folder(), kFactsFile)) return;
  try {
    if (!files.Exists(kVolumeFile)) return;
    std::set<std::string> keep;
    int handle = files.Open(kVolumeFile, dos::OpenMode::Input);
    // Without this skip the header line would be read as a volume to keep.
    if (!files.AtEnd(handle)) files.ReadItem(handle);  // the header line
    while (!files.AtEnd(handle)) keep.insert(std::string(VolumeLineName(files.ReadItem(handle))));
    files.Close(handle);
    auto store = FactsStore::Open(DatabasePath(files.Dos()), FactsStore::Access::Write);
    const std::set<std::string> volumes = store->Volumes();
    // The store is changed only when it holds a volume GIF.VOL lacks.
    if (std::any_of(volumes.begin(), volumes.end(), [&](const std::string& v) { return !keep.count(v); }))
      store->DropVolumesNotIn(keep);
  } catch (const dos::RunError&) {
    files.Dos().DropAll();
  } catch (const FactsError&) {
  }
}

}  // namespace catalogue
