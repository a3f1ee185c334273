#pragma once
// Adding the volume whose listing DIR has just written to `tempdir`: its
// catalogue lines are made, a volume already catalogued is refused, and the
// new lines are merged into the catalogue. The file work only; what the
// user sees along the way is left to a view.
#include <cstdint>
#include <string>
#include <string_view>

namespace catalogue {

class CatalogueFiles;

// The DIR command line of a volume: nothing goes between drive and pattern.
std::string ReadVolumeCommand(std::string_view defaultDrive, std::string_view filePattern);

class AddVolumeView {
 public:
  virtual ~AddVolumeView() = default;
  // The volume name (11 characters) as read from the label line.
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

// Reads `tempdir` and adds its volume to GIF.CAT and GIF.VOL. A change of
// the catalogue files is announced in the journal first, so that a crash at
// any step leaves the volume wholly in or, after the next start, wholly out.
// Leaves no file open and no temporary file behind. Holds the folder's lock
// from the duplicate test on (folder_holds.h).
AddedVolume AddVolume(CatalogueFiles& files, AddVolumeView& view);

// The whole read of a disk: DIR of the drive into `tempdir`, then AddVolume,
// as one change under the folder's lock, so that no other session's listing
// can take the place of this one.
AddedVolume ReadVolumeFromDrive(CatalogueFiles& files, std::string_view defaultDrive,
                                std::string_view filePattern, AddVolumeView& view);

}  // namespace catalogue
