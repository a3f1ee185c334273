#pragma once
// Keeping GIF.DB in step with the catalogue files inside a volume change:
// the rows of a volume are written after the change is in the journal and
// before it ends, and dropped whenever the volume leaves (a delete, or the
// recovery of a cut change). GIF.DB never stops the catalogue's own work: a
// failure is only said to the caller, who may tell the user.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/facts_store.h"
#include "dos/dir.h"

namespace dos {
class Dos;
}  // namespace dos

namespace catalogue {

class CatalogueFiles;

// The facts of one listed file whose catalogue line is `line`; a GIF's
// header gives its size (ApplyLook gives a picture's look as seen).
PictureFacts EntryFacts(const dos::Listing::Entry& entry, std::string_view volumeName, std::string line);

// Each gives the reason when GIF.DB could not be changed, else nothing.
std::optional<std::string> KeepVolumeFacts(dos::Dos& dos, std::string_view volumeName,
                                           const std::vector<PictureFacts>& facts);
std::optional<std::string> DropVolumeFacts(dos::Dos& dos, std::string_view volumeName);
// A change's start: the rows of volumes that GIF.VOL no longer holds go, as
// the change that took the volume out (cut by a full disk, say) meant them
// to. Quiet: what cannot be done now waits for the next change.
void DropFactsOfVolumesGone(CatalogueFiles& files);

}  // namespace catalogue
