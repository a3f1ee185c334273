#pragma once
// Drives as the program names them: a Linux folder path ending in '/', or
// the floppy letters A: and B: (with an optional DOS path) standing for the
// removable medium mounted now. Volume labels as DOS shows them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  // The folder inside the volume as a DOS path from its root, "\\PICS".
  std::string volumeFolder = "\\";
  // A disk image or block device that the folder path runs through, and the
  // steps inside it from its root; empty for a folder of a mounted disk.
  std::filesystem::path image;
  std::vector<std::string> imageFolder;
  // The folder and every folder below it, or the folder alone as DIR read it.
  bool allFolders = true;
  // The partition of the image, "IMAGE@N", numbered as fdisk numbers them;
  // 0: the whole image, else its first partition that can be read.
  int partition = 0;
};

// "stick.img@2" as the image's name and the partition's number (1 to 999),
// nullopt for a name of no such form.
std::optional<std::pair<std::string, int>> PartitionSuffix(std::string_view name);

using MediaList = std::function<std::vector<std::filesystem::path>()>;

// The place named by `text` (drive or path, then a pattern), or nullopt
// when the drive is not ready or the text names nothing we can list.
// `media` is asked only for the floppy letters.
std::optional<Place> FindPlace(std::string_view text, const std::filesystem::path& catalogueFolder,
                               const MediaList& media);

struct Mount {
  std::filesystem::path point;
  std::string type;    // "vfat", "ext4", ...
  std::string source;  // "/dev/sdb1", or what the file system names its source
};

// Mounts in mount order, from a mountinfo text (octal escapes undone).
std::vector<Mount> Mounts(std::string_view mountinfo);
std::vector<std::filesystem::path> MountPoints(std::string_view mountinfo);

// Removable media mounted under the automount folders of `user`, the most
// recently mounted first.
std::vector<std::filesystem::path> RemovableMedia(const std::vector<std::filesystem::path>& mounts,
                                                  std::string_view user);

// The media mounted now, from /proc/self/mountinfo.
std::vector<std::filesystem::path> MountedMedia();

// A label as DOS shows it: no leading blanks, upper case, characters FAT
// forbids as '_', at most 11; an empty one is "NO_NAME".
std::string LabelText(std::string_view raw);

// udev's by-label link names escape blanks and such as \x20.
std::string UnescapeUdev(std::string_view name);

struct FolderVolume {
  std::string label;  // as DOS shows it
  std::optional<uint32_t> serial;
};

// The label and serial number of the place. Where `folder` is the root of a
// mounted FAT disk they are the disk's own: read from its device where the
// user may read it, else the serial from the kernel and both from udev's
// by-label and by-uuid links. A label found nowhere is the folder's name.
FolderVolume FolderVolumeId(const std::filesystem::path& folder);

}  // namespace dos
