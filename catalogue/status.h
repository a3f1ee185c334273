#pragma once
// Whether a catalogue exists, its counts and size, the three status-line
// figures, and the settings.
#include "catalogue/settings.h"

namespace catalogue {

class CatalogueFiles;

using context::CatalogueStatus;

inline constexpr int kSettingsOnly = 1;

// Mode 1 reads the settings only; any other mode recounts the catalogue
// first. Without a catalogue the volume file is made anew holding the header
// line alone. The status changes only when the recount has finished.
void ComputeStatus(int mode, CatalogueFiles& files, CatalogueStatus& status, Settings& settings);
// The recount alone, ComputeStatus's first step: for a caller that must know
// which of the two steps failed.
void RecountCatalogue(CatalogueFiles& files, CatalogueStatus& status);

}  // namespace catalogue
