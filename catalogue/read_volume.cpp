#include "catalogue/read_volume.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/folder_holds.h"
#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/picture_looks.h"
#include "catalogue/volume_facts.h"
#include "dos/names.h"
#include "dos/sort.h"

namespace catalogue {
namespace {

// A control character would end a line of the files, and a comma in a
// label would split DIR's label line; a double quote would end a line's
// text early when read back.
std::string Keepable(std::string_view text, bool commas) {
  std::string out(text);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '"' || (commas && c == ',')) c = '_';
  }
  return out;
}

// A line of the files: its text in double quotes, then CR LF.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
std::string FileLine(std::string_view text) { return Quoted(text) + "\r\n"; }

}  // namespace

std::string ListedVolumeName(const dos::Listing& listing) {
  return VolumeName(Keepable(listing.label, true));
}

std::string ListedCatalogueLine(const dos::Listing::Entry& entry, std::string_view volumeName) {
  const std::string base = dos::PaddedParts(entry.shortName).first;
  // As the listing's text gives it: whole, however many digits (12G, 1.5T).
  const auto size = static_cast<int64_t>(std::min<uint64_t>(entry.size, INT64_MAX));
  return CatalogueLine(Keepable(base, false), size, volumeName);
}

AddedVolume ReadVolumeFromDrive(CatalogueFiles& files, std::string_view defaultDrive,
                                std::string_view filePattern, AddVolumeView& view, const ReadOptions& options) {
  // One change from the look at the disk on: no other session's change
  // comes between the listing and its lines.
  dos::Dos::Hold hold = HoldForChange(files.Dos());
  const dos::Listing listing = files.Dos().Dir(defaultDrive, filePattern);
  return AddVolume(files, listing, view, options);
}

AddedVolume AddVolume(CatalogueFiles& files, const dos::Listing& listing, AddVolumeView& view,
                      const ReadOptions& options) {
  dos::Dos::Hold hold = HoldForChange(files.Dos());
  AddedVolume added;
  const std::string name = ListedVolumeName(listing);
  added.volumeName = name;
  view.VolumeNamed(name);

  // The header line's 11 blanks match a label too short to hold a name, so
  // such a volume is refused as well.
  int volumes = files.Open(kVolumeFile, dos::OpenMode::Input);
  while (!files.AtEnd(volumes)) {
    if (VolumeLineName(files.ReadItem(volumes)) == name) {
      files.CloseAll();
      view.Refused();
      return added;
    }
  }
  files.CloseAll();

  // The pictures are decoded on the workers from here, while the lines are
  // made, sorted, shown and merged below.
  PictureLooks looks(options.thumbnails);
  for (size_t i = 0; i < listing.entries.size(); ++i) looks.Add(i, listing.entries[i].head, listing.entries[i].read);

  // Each file's catalogue line and facts, from its one entry.
  const size_t count = listing.entries.size();
  std::vector<PictureFacts> facts;
  facts.reserve(count);
  std::vector<std::string> fileLines;
  fileLines.reserve(count);
  int64_t sizeTotal = 0;
  for (const dos::Listing::Entry& entry : listing.entries) {
    std::string line = ListedCatalogueLine(entry, name);
    sizeTotal += KValue(line);
    fileLines.push_back(Quoted(line));
    facts.push_back(EntryFacts(entry, name, std::move(line)));
  }
  // Shown and merged in the order SORT gives the file's lines.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return dos::SortsBefore(fileLines[a], fileLines[b]); });
  std::string newLines;
  newLines.reserve(count * (kCatalogueLineWidth + 4));
  for (size_t i : order) newLines.append(fileLines[i]).append("\r\n");
  fileLines.clear();

  // From here a crash is rolled back at the next start: the journal names
  // the volume before any file of the change is made or touched.
  BeginVolumeChange(files, kAddingVolume, name, !files.Exists(kCatalogueFile));

  view.ListingStarts();
  const auto entryCount = static_cast<int64_t>(count);
  for (int64_t i = 0; i < entryCount; ++i) view.NewLine(i + 1, entryCount, facts[order[i]].line);

  view.Saving();
  // The catalogue with the new lines merged in, as appending them and
  // sorting the whole would leave it, written once into T.CAT and put in
  // GIF.CAT's place; the volume file likewise through TEMP.VOL. Each file is
  // old or new at every moment, and the journal rolls back the pair.
  files.Dos().MergeAndReplace(newLines, kCatalogueFile, kSortedCatalogue);
  files.Dos().SortAndReplace(FileLine(VolumeLine(name, sizeTotal, entryCount)), kVolumeFile, kSortedVolumes);
  // The whole names, the pictures' looks and such beside the catalogue,
  // inside the change: a crash before its end drops them with the volume.
  const std::vector<std::optional<pictures::Look>> seen = looks.Finish();
  for (size_t i = 0; i < seen.size() && i < facts.size(); ++i) ApplyLook(facts[i], seen[i]);
  if (auto why = KeepVolumeFacts(files.Dos(), name, facts)) view.FactsNotKept(*why);
  EndVolumeChange(files);

  added.result = AddResult::Added;
  added.fileCount = entryCount;
  added.sizeTotal = sizeTotal;
  return added;
}

}  // namespace catalogue
