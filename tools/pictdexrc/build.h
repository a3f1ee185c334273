#pragma once
// `pictdexrc build`: res/ to PICTDEX.API and PICTDEX.HLP.
#include <filesystem>
#include <ostream>

namespace pictdexrc {

// Checks the sources and, only when they are sound, writes both files into
// outDir (each through a temporary name, so a failed build never leaves a
// half-written file the program could load). Faults go to `errors`, one a
// line; the result is the process exit code.
int BuildResources(const std::filesystem::path& resDir, const std::filesystem::path& outDir, std::ostream& errors);

}  // namespace pictdexrc
