#pragma once
// The files of a folder of a mounted disk or of a plain Linux folder: the
// disk's own short names where its file system keeps them (FAT), names made
// as long-name FAT makes them where it keeps none.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "dos/dir.h"

namespace dos {

enum class EntryKind {
  kFile,        // a regular file: listed
  kLeftOut,     // a folder, FIFO, socket, device or a link that leads nowhere
  kUnreadable,  // gone since the folder was read, refused, or an I/O error
};

// What an entry is from stat's result on it (0 or the error number, and
// the mode) and lstat's on the name itself.
EntryKind KindOfEntry(int statError, mode_t statMode, int lstatError, mode_t lstatMode);

// The visible files of `folder` that match `pattern`, and of every visible
// folder below it on the same file system when `allFolders` (links to
// folders are not followed), in no particular order; bytes free and serial
// number from the file system; no label.
// nullopt when any entry it lists cannot be read: a disk read in part is not
// a disk read.
// `looked` hears how many entries have been looked at so far.
std::optional<Listing> ReadFolderFiles(const std::filesystem::path& folder,
                                       std::string_view pattern, const std::string& volumeFolder,
                                       const std::function<void(uint64_t files)>& looked = {},
                                       bool allFolders = true);

}  // namespace dos
