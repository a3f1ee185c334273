#include "catalogue/read_volume.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/folder_holds.h"
#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/volume_facts.h"
#include "dos/dir.h"

namespace catalogue {
namespace {

// A double quote inside a written line would end its text early when read
// back and split one line into two items. The listing never shows one in a
// label or a short name; a listing from elsewhere might.
std::string Quotable(std::string text) {
  std::replace(text.begin(), text.end(), '"', '_');
  return text;
}

// Refused: nothing of the volume may remain.
void DropWorkingFiles(CatalogueFiles& files) {
  files.CloseAll();
  files.DeleteFile(kVolumeListing);
  files.DeleteFile(kConvertedLines);
}

}  // namespace

std::string ReadVolumeCommand(std::string_view defaultDrive, std::string_view filePattern) {
  return "DIR " + std::string(defaultDrive) + std::string(filePattern) + " > TempDir";
}

AddedVolume ReadVolumeFromDrive(CatalogueFiles& files, std::string_view defaultDrive,
                                std::string_view filePattern, AddVolumeView& view) {
  dos::Dos::Hold hold = HoldForChange(files.Dos());
  files.RunCommand(ReadVolumeCommand(defaultDrive, filePattern));
  return AddVolume(files, view);
}

AddedVolume AddVolume(CatalogueFiles& files, AddVolumeView& view) {
  dos::Dos::Hold hold = HoldForChange(files.Dos());
  AddedVolume added;
  int listing = files.Open(kVolumeListing, dos::OpenMode::Input);
  int converted = files.Open(kConvertedLines, dos::OpenMode::Output);
  int volumes = files.Open(kVolumeFile, dos::OpenMode::Input);

  // The header: an empty line, the label line, serial number, directory, empty line.
  std::string labelLine;
  for (int item = 1; item <= 5; ++item) {
    std::string text = files.ReadItem(listing);
    if (item == 2) labelLine = std::move(text);
  }
  const std::string name = Quotable(VolumeNameFromLabelLine(labelLine));
  added.volumeName = name;
  view.VolumeNamed(name);

  // The header line's 11 blanks match a label line too short to hold a
  // label, so such a listing is refused as well.
  while (!files.AtEnd(volumes)) {
    if (VolumeLineName(files.ReadItem(volumes)) == name) {
      DropWorkingFiles(files);
      view.Refused();
      return added;
    }
  }

  // Every line after the header, the two summary lines included.
  int64_t lineCount = 0;
  while (!files.AtEnd(listing)) {
    ++lineCount;
    files.WriteLine(converted, Quotable(CatalogueLineFromEntry(files.ReadItem(listing), name)));
  }
  files.CloseAll();
  // A listing cut short after its header has no summary lines to drop:
  // such a volume holds no file rather than fewer than none.
  const int64_t entryCount = std::max<int64_t>(0, lineCount - 2);
  files.DeleteFile(kVolumeListing);

  // From here a crash is rolled back at the next start: the journal names
  // the volume before any file of the change is made or touched.
  BeginVolumeChange(files, kAddingVolume, name, !files.Exists(kCatalogueFile));
  converted = files.Open(kConvertedLines, dos::OpenMode::Input);
  int newLines = files.Open(kNewLines, dos::OpenMode::Output);
  volumes = files.Open(kVolumeFile, dos::OpenMode::Append);
  int64_t sizeTotal = 0;
  std::vector<std::string> lines;
  for (int64_t i = 0; i < entryCount; ++i) {
    std::string line = files.ReadItem(converted);
    sizeTotal += KValue(line);
    files.WriteLine(newLines, line);
    lines.push_back(std::move(line));
  }
  files.WriteLine(volumes, VolumeLine(name, sizeTotal, entryCount));
  files.CloseAll();

  // The whole names and such beside the catalogue, inside the change: a
  // crash from here on drops them with the volume.
  const dos::Listing* disk = files.Dos().LastListing();
  std::optional<std::vector<PictureFacts>> facts;
  if (disk) facts = ListingFacts(*disk, name, lines);
  lines.clear();
  if (facts) {
    if (auto why = KeepVolumeFacts(files.Dos(), name, *facts)) view.FactsNotKept(*why);
  }

  files.DeleteFile(kConvertedLines);
  files.RunCommand(kSortNewLinesCommand);
  files.DeleteFile(kNewLines);

  view.ListingStarts();
  int sorted = files.Open(kSortedNewLines, dos::OpenMode::Input);
  for (int64_t i = 1; i <= entryCount; ++i) view.NewLine(i, entryCount, files.ReadItem(sorted));
  files.CloseAll();

  view.Saving();
  // The catalogue with the new lines merged in, as appending them and
  // sorting the whole would leave it, written once into T.CAT and put in
  // GIF.CAT's place; the volume file likewise through TEMP.VOL. Each file is
  // old or new at every moment, and the journal rolls back the pair.
  files.Dos().MergeAndReplace(kSortedNewLines, kCatalogueFile, kSortedCatalogue);
  files.DeleteFile(kSortedNewLines);
  files.RunCommand(kSortVolumesCommand);
  files.Dos().Replace(kSortedVolumes, kVolumeFile);
  EndVolumeChange(files);

  added.result = AddResult::Added;
  added.fileCount = entryCount;
  added.sizeTotal = sizeTotal;
  return added;
}

}  // namespace catalogue
