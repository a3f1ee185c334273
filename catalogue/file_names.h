#pragma once
// The catalogue's files and its working files. DOS names: they match
// existing files without regard to case, and a new file gets its name in
// upper case.
#include <string_view>

namespace catalogue {

inline constexpr std::string_view kCatalogueFile = "GIF.CAT";
inline constexpr std::string_view kVolumeFile = "GIF.VOL";
inline constexpr std::string_view kSettingsFile = "GIF.CFG";

// Adding a volume: the whole catalogue merged (T.CAT) and the volume file
// sorted (TEMP.VOL), each then put in its file's place. The other names are
// the working files a read has left in the folder before now (the listing,
// its lines converted, gathered and sorted): removed wherever found.
inline constexpr std::string_view kVolumeListing = "tempdir";
inline constexpr std::string_view kConvertedLines = "tempfile";
inline constexpr std::string_view kNewLines = "TEMPDATA";
inline constexpr std::string_view kSortedNewLines = "TEMP.CAT";
inline constexpr std::string_view kSortedCatalogue = "T.CAT";
inline constexpr std::string_view kSortedVolumes = "TEMP.VOL";

// Deleting a volume: the two files rewritten without it.
inline constexpr std::string_view kRemainingVolumes = "temp.vol";
inline constexpr std::string_view kRemainingLines = "temp.cat";

// Every working file of an add or a delete, as the program writes its name.
inline constexpr std::string_view kChangeWorkingFiles[] = {
    kVolumeListing, kConvertedLines, kNewLines, kSortedNewLines, kSortedCatalogue, kSortedVolumes};

}  // namespace catalogue
