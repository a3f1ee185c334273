#include "catalogue/rewrite.h"

#include <string>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/folder_holds.h"
#include "catalogue/journal.h"
#include "catalogue/lines.h"
#include "catalogue/volume_facts.h"

namespace catalogue {
namespace {

bool LastElevenAre(std::string_view line, std::string_view name) {
  return line.size() >= kVolumeNameWidth && line.substr(line.size() - kVolumeNameWidth) == name;
}

}  // namespace

void DropFromVolumeFile(CatalogueFiles& files, std::string_view name) {
  int in = files.Open(kVolumeFile, dos::OpenMode::Input);
  int out = files.Open(kRemainingVolumes, dos::OpenMode::Output);
  files.WriteLine(out, files.ReadItem(in));  // the header line, whatever it holds
  files.CopyItems(in, out, [&](std::string_view line) {
    return line.substr(0, kVolumeNameWidth) == name;
  });
  files.Close(in);
  files.Close(out);
  // Put in the old file's place at once: never a moment without either.
  files.Dos().Replace(kRemainingVolumes, kVolumeFile);
}

void DropFromCatalogueFile(CatalogueFiles& files, std::string_view name) {
  int in = files.Open(kCatalogueFile, dos::OpenMode::Input);
  int out = files.Open(kRemainingLines, dos::OpenMode::Output);
  files.CopyItems(in, out, [&](std::string_view line) { return LastElevenAre(line, name); });
  files.Close(in);
  files.Close(out);
  files.Dos().Replace(kRemainingLines, kCatalogueFile);
}

void DropVolume(CatalogueFiles& files, std::string_view name) {
  DropFromVolumeFile(files, name);
  DropFromCatalogueFile(files, name);
}

std::optional<std::string> DeleteVolumeFiles(CatalogueFiles& files, std::string_view name) {
  dos::Dos::Hold hold = HoldForChange(files.Dos());
  BeginVolumeChange(files, kDeletingVolume, name);
  DropVolume(files, name);
  // Its whole names go too, inside the change: a crash before this is
  // finished by the recovery, which drops them as well.
  std::optional<std::string> why = DropVolumeFacts(files.Dos(), name);
  EndVolumeChange(files);
  return why;
}

}  // namespace catalogue
