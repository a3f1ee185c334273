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

// The listing and its working files, named as the program writes them.
inline constexpr std::string_view kVolumeListing = "tempdir";
inline constexpr std::string_view kConvertedLines = "tempfile";
inline constexpr std::string_view kNewLines = "TEMPDATA";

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
// Leaves no file open and no temporary file behind.
AddedVolume AddVolume(CatalogueFiles& files, AddVolumeView& view);

}  // namespace catalogue
