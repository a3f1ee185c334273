#include "catalogue/rewrite.h"

#include <string>

#include "catalogue/files.h"
#include "catalogue/lines.h"

namespace catalogue {
namespace {

bool LastElevenAre(std::string_view line, std::string_view name) {
  return line.size() >= kVolumeNameWidth && line.substr(line.size() - kVolumeNameWidth) == name;
}

}  // namespace

void DropFromVolumeFile(CatalogueFiles& files, std::string_view name) {
  int in = files.Open("gif.vol", dos::OpenMode::Input);
  int out = files.Open("temp.vol", dos::OpenMode::Output);
  files.WriteLine(out, files.ReadItem(in));  // the header line, whatever it holds
  files.CopyItems(in, out, [&](std::string_view line) {
    return line.substr(0, kVolumeNameWidth) == name;
  });
  files.Close(in);
  files.Close(out);
  files.DeleteFile("gif.vol");
  files.RunCommand("ren temp.vol gif.vol");
}

void DropFromCatalogueFile(CatalogueFiles& files, std::string_view name) {
  int in = files.Open("gif.cat", dos::OpenMode::Input);
  int out = files.Open("temp.cat", dos::OpenMode::Output);
  files.CopyItems(in, out, [&](std::string_view line) { return LastElevenAre(line, name); });
  files.Close(in);
  files.Close(out);
  files.DeleteFile("gif.cat");
  files.RunCommand("ren temp.cat gif.cat");
}

void DropVolume(CatalogueFiles& files, std::string_view name) {
  DropFromVolumeFile(files, name);
  DropFromCatalogueFile(files, name);
}

}  // namespace catalogue
