#pragma once
// Adding the volume of a disk's listing: its catalogue lines and the facts
// GIF.DB keeps are made from the same entries in one pass, a volume already
// catalogued is refused, and the new lines are merged into the catalogue.
// The file work only; what the user sees along the way is left to a view.
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dir.h"

namespace catalogue {

class CatalogueFiles;

class AddVolumeView {
 public:
  virtual ~AddVolumeView() = default;
  // The volume name (11 characters) as the catalogue files keep it.
  virtual void VolumeNamed(std::string_view /*volumeName*/) {}
  // The volume is in the catalogue already; nothing has changed and no
  // temporary file is left.
  virtual void Refused() {}
  // The new lines are about to be shown.
  virtual void ListingStarts() {}
  // The new lines, sorted, one at a time: `index` from 1 to `count`.
  virtual void NewLine(int64_t /*index*/, int64_t /*count*/, std::string_view /*line*/) {}
  // The merge into the catalogue files begins.
  virtual void Saving() {}
  // GIF.DB could not keep the volume's whole names and such; the catalogue
  // files are none the worse.
  virtual void FactsNotKept(std::string_view /*why*/) {}
};

enum class AddResult { Added, Refused };

struct AddedVolume {
  AddResult result = AddResult::Refused;
  std::string volumeName;
  int64_t fileCount = 0;
  int64_t sizeTotal = 0;  // thousands of bytes
};

// What the catalogue files keep of a listing: its volume name (the label as
// DIR shows it, 11 characters), and the catalogue line of one of its files.
// Nothing in them is a control character or a double quote, which would
// end or split a line of the files.
std::string ListedVolumeName(const dos::Listing& listing);
std::string ListedCatalogueLine(const dos::Listing::Entry& entry, std::string_view volumeName);

// Adds the listing's volume to GIF.CAT and GIF.VOL, and its files' facts to
// GIF.DB. A change of the catalogue files is announced in the journal
// first, so that a crash at any step leaves the volume wholly in or, after
// the next start, wholly out. Leaves no file open and no temporary file
// behind. Holds the folder's lock from the duplicate test on (folder_holds.h).
// The GIF, JPEG and PNG pictures among the files are decoded on every core
// while the lines are made, shown and merged, for their dimensions as seen
// and (unless left out) their thumbnails.
struct ReadOptions {
  bool thumbnails = true;
};
AddedVolume AddVolume(CatalogueFiles& files, const dos::Listing& listing, AddVolumeView& view,
                      const ReadOptions& options = {});

// The whole read of a disk: the files of the drive, then AddVolume, as one
// change under the folder's lock. A drive that cannot be read is error 62
// through the files' policy.
AddedVolume ReadVolumeFromDrive(CatalogueFiles& files, std::string_view defaultDrive,
                                std::string_view filePattern, AddVolumeView& view, const ReadOptions& options = {});

}  // namespace catalogue
