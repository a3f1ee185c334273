#pragma once
// The catalogue's files, its working files and the command lines that make,
// sort and replace them. DOS names: they match existing files without regard
// to case, and a new file gets its name in upper case.
#include <string_view>

namespace catalogue {

inline constexpr std::string_view kCatalogueFile = "GIF.CAT";
inline constexpr std::string_view kVolumeFile = "GIF.VOL";
inline constexpr std::string_view kSettingsFile = "GIF.CFG";

// The listing of the current folder that tells whether a catalogue exists.
inline constexpr std::string_view kFolderListing = "TEMP.DIR";
inline constexpr std::string_view kListFolderCommand = "DIR > TEMP.DIR";
// The entry of GIF.CAT in a folder listing: base name, blanks, extension.
inline constexpr std::string_view kCatalogueEntry = "GIF      CAT";

// Adding a volume: its listing, its lines as converted, the lines gathered,
// then sorted, the whole catalogue sorted, and the volume file sorted.
inline constexpr std::string_view kVolumeListing = "tempdir";
inline constexpr std::string_view kConvertedLines = "tempfile";
inline constexpr std::string_view kNewLines = "TEMPDATA";
inline constexpr std::string_view kSortedNewLines = "TEMP.CAT";
inline constexpr std::string_view kSortedCatalogue = "T.CAT";
inline constexpr std::string_view kSortedVolumes = "TEMP.VOL";
inline constexpr std::string_view kSortNewLinesCommand = "SORT < TEMPDATA > TEMP.CAT";
inline constexpr std::string_view kMergeNewLinesCommand = "SORT < TEMP.CAT >> GIF.CAT";
inline constexpr std::string_view kSortCatalogueCommand = "SORT < GIF.CAT > T.CAT";
inline constexpr std::string_view kReplaceCatalogueCommand = "REN T.CAT GIF.CAT";
inline constexpr std::string_view kSortVolumesCommand = "SORT < GIF.VOL > TEMP.VOL";
inline constexpr std::string_view kReplaceVolumesCommand = "REN TEMP.VOL GIF.VOL";

// Deleting a volume: the two files rewritten without it.
inline constexpr std::string_view kRemainingVolumes = "temp.vol";
inline constexpr std::string_view kRemainingLines = "temp.cat";
inline constexpr std::string_view kRenameRemainingVolumesCommand = "ren temp.vol gif.vol";
inline constexpr std::string_view kRenameRemainingLinesCommand = "ren temp.cat gif.cat";

// Every working file of an add or a delete, as the program writes its name.
inline constexpr std::string_view kChangeWorkingFiles[] = {
    kVolumeListing, kConvertedLines, kNewLines, kSortedNewLines, kSortedCatalogue, kSortedVolumes};

}  // namespace catalogue
