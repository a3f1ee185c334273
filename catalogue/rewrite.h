#pragma once
// The rewrite sequence of a deletion: the volume file and then the catalogue
// file are copied without the lines of one volume, and each copy takes the
// old file's place at once.
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

class CatalogueFiles;

// Every volume line whose first 11 characters equal `name` and every
// catalogue line whose last 11 characters equal it are dropped; the header
// line stays first. `name` is compared as an exact 11-character text.
void DropVolume(CatalogueFiles& files, std::string_view name);

// Deleting a volume, the delete screen's file work, as one change: under
// the folder's lock and announced in the journal first, so that a start
// after a crash finishes a delete cut half-way and the volume never stays in
// one file and not the other; then dropped from both, and from GIF.DB. Gives
// why GIF.DB could not be changed (the catalogue files are none the worse).
std::optional<std::string> DeleteVolumeFiles(CatalogueFiles& files, std::string_view name);

// The two halves, for the start-up recovery, which may find one file missing.
void DropFromVolumeFile(CatalogueFiles& files, std::string_view name);
void DropFromCatalogueFile(CatalogueFiles& files, std::string_view name);

}  // namespace catalogue
