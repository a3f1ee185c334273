#pragma once
// The catalogue's files and the command lines that sort and replace them.
// DOS names: they match existing files without regard to case.
#include <string_view>

namespace catalogue {

inline constexpr std::string_view kCatalogueFile = "GIF.CAT";
inline constexpr std::string_view kVolumeFile = "GIF.VOL";
inline constexpr std::string_view kSettingsFile = "GIF.CFG";

inline constexpr std::string_view kFolderListing = "TEMP.DIR";
inline constexpr std::string_view kListFolderCommand = "DIR > TEMP.DIR";

// The entry of GIF.CAT in a folder listing: base name, blanks, extension.
inline constexpr std::string_view kCatalogueEntry = "GIF      CAT";

}  // namespace catalogue
