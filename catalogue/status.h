#pragma once
// Whether a catalogue exists, its counts and size, the three status-line
// figures, and the settings.
#include "catalogue/settings.h"

namespace catalogue {

class CatalogueFiles;

inline constexpr int kSettingsOnly = 1;
// Whether the catalogue exists, and the settings, without counting its
// lines: for a change that shows no figures.
inline constexpr int kWithoutCounts = 2;

// Mode 1 reads the settings only; mode 2 counts nothing; any other mode
// recounts the catalogue first. Without a catalogue the volume file is made anew holding the header
// line alone. The status changes only when the recount has finished.
void ComputeStatus(int mode, CatalogueFiles& files, context::CatalogueStatus& status, context::Settings& settings);

// Counts again (mode 0) when the catalogue or volume file changed since the
// last count, or reads the settings again when only their file did: another
// session's change. Not while a change holds the folder: its files are
// half-way, and the next call counts them whole; nor before a first count.
// True when anything was read.
bool RecountIfChanged(CatalogueFiles& files, context::CatalogueStatus& status, context::Settings& settings);
// The recount alone, ComputeStatus's first step: for a caller that must know
// which of the two steps failed.
void RecountCatalogue(CatalogueFiles& files, context::CatalogueStatus& status);

}  // namespace catalogue
