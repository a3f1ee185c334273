#pragma once
// Drives as the program names them: a Linux folder path ending in '/', or
// the floppy letters A: and B: (with an optional DOS path) standing for the
// removable medium mounted now. Volume labels as DOS shows them.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// What "DIR <place>" asks for.
struct Place {
  std::filesystem::path folder;
  // Whose label the listing shows: a floppy's is its medium's, whatever
  // folder of it is listed; a folder path's is the folder's own.
  std::filesystem::path labelFolder;
  char letter = 'C';
  std::string directoryText;  // for the listing's "Directory of" line
  std::string pattern;        // DOS wildcard pattern, "*.*" when none given
};

using MediaList = std::function<std::vector<std::filesystem::path>()>;

// The place named by `text` (drive or path, then a pattern), or nullopt
// when the drive is not ready or the text names nothing we can list.
// `media` is asked only for the floppy letters.
std::optional<Place> FindPlace(std::string_view text, const std::filesystem::path& catalogueFolder,
                               const MediaList& media);

// Mount points in mount order, from a mountinfo text (octal escapes undone).
std::vector<std::filesystem::path> MountPoints(std::string_view mountinfo);

// Removable media mounted under the automount folders of `user`, the most
// recently mounted first.
std::vector<std::filesystem::path> RemovableMedia(const std::vector<std::filesystem::path>& mounts,
                                                  std::string_view user);

// The media mounted now, from /proc/self/mountinfo.
std::vector<std::filesystem::path> MountedMedia();

// A label as DOS shows it: upper case, characters FAT forbids as '_', at
// most 11; an empty one is "NO_NAME".
std::string LabelText(std::string_view raw);

// udev's by-label link names escape blanks and such as \x20.
std::string UnescapeUdev(std::string_view name);

// The volume label of the place: the file system's label where `folder` is
// the root of a mounted file system that has one, else the folder's name.
std::string VolumeLabel(const std::filesystem::path& folder);

}  // namespace dos
