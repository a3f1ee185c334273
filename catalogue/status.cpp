#include "catalogue/status.h"

#include <algorithm>

#include "catalogue/fast_count.h"
#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "context/number_text.h"
#include "dos/names.h"

namespace catalogue {

using context::ByteTotalText;
using context::NumberText;

namespace {

// Looks for the catalogue file's entry in a listing of the current folder.
// The listing shows regular files only. An entry of the catalogue's name
// that it leaves out (a link to a stick that is not mounted, a folder, a
// pipe) is a catalogue that cannot be read, not a missing one: counting it
// as none would throw the volume list away, so it is an access error.
bool CatalogueListed(CatalogueFiles& files) {
  return files.Dos().Retrying([&] {
    files.RunCommand(kListFolderCommand);
    int handle = files.Open(kFolderListing, dos::OpenMode::Input);
    bool found = false;
    while (!found && !files.AtEnd(handle)) found = files.ReadItem(handle).starts_with(kCatalogueEntry);
    files.CloseAll();
    files.DeleteFile(kFolderListing);
    if (!found && dos::FindNoCase(files.Dos().Folder(), kCatalogueFile))
      throw dos::RunError(dos::kPathFileAccessError);
    return found;
  });
}

void WriteEmptyVolumeFile(CatalogueFiles& files) {
  int handle = files.Open(kVolumeFile, dos::OpenMode::Output);
  files.WriteLine(handle, HeaderLine());
  files.Close(handle);
}

void Recount(CatalogueFiles& files, CatalogueStatus& result) {
  result.CatalogueExists = 0;
  result.FileCount = result.VolumeCount = result.SizeTotal = 0;
  result.ByteTotalText = result.FileCountText = "0";

  if (!CatalogueListed(files)) {
    // No catalogue, so no volumes: the volume file starts over.
    WriteEmptyVolumeFile(files);
    return;
  }
  result.CatalogueExists = 1;

  // Every item of each file, exactly as reading them one by one would count.
  int handle = files.Open(kCatalogueFile, dos::OpenMode::Input);
  const ItemTally lines = CountItems(files, handle);
  result.SizeTotal = lines.kTotal;
  result.FileCount = lines.items;
  files.CloseAll();
  result.ByteTotalText = ByteTotalText(result.SizeTotal);
  result.FileCountText = NumberText(result.FileCount);

  handle = files.Open(kVolumeFile, dos::OpenMode::Input);
  result.VolumeCount = CountItems(files, handle).items;
  files.CloseAll();
  // The header line is no volume; a file that lost it still has none fewer than 0.
  result.VolumeCount = std::max<int64_t>(0, result.VolumeCount - 1);
  result.VolumeCountText = NumberText(result.VolumeCount);
}

}  // namespace

void RecountCatalogue(CatalogueFiles& files, CatalogueStatus& status) {
  CatalogueStatus result = status;
  Recount(files, result);
  status = result;
}

void ComputeStatus(int mode, CatalogueFiles& files, CatalogueStatus& status, Settings& settings) {
  if (mode != kSettingsOnly) RecountCatalogue(files, status);
  ReadSettings(files, settings);
}

}  // namespace catalogue
