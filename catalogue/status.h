#pragma once
// Whether a catalogue exists, its counts and size, the three status-line
// figures, and the settings.
#include <cstdint>
#include <string>

#include "catalogue/settings.h"

namespace catalogue {

class CatalogueFiles;

struct CatalogueStatus {
  int CatalogueExists = 0;
  int64_t FileCount = 0;
  int64_t VolumeCount = 0;
  int64_t SizeTotal = 0;  // thousands of bytes
  std::string VolumeCountText = "0";
  std::string FileCountText = "0";
  std::string ByteTotalText = "0";
};

inline constexpr int kSettingsOnly = 1;

// Mode 1 reads the settings only; any other mode recounts the catalogue
// first. Without a catalogue the volume file is made anew holding the header
// line alone. The status changes only when the recount has finished.
void ComputeStatus(int mode, CatalogueFiles& files, CatalogueStatus& status, Settings& settings);

}  // namespace catalogue
