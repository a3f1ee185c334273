// A disk image of arbitrary bytes read as DIR reads one, at its root and in
// a folder PHOTOS, as a whole disk and in partitions 1 and 5 of a table:
// FAT, exFAT, NTFS, ISO 9660, MBR and GPT. Beyond the sanitizers' checks: it
// ends (a damaged table, folder chain or folder loop is no endless read),
// and what it lists is whole: 8.3 names of at most 12 characters and a
// folder path from the root.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "dos/disk_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The readers open a path; a memory file spares the disk.
  static const int fd = ::memfd_create("pictdex-fuzz-image", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
  if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  for (int partition : {0, 1, 5}) {
    for (const auto& steps : {std::vector<std::string>{}, std::vector<std::string>{"PHOTOS"}}) {
      std::string trouble;
      auto listing = dos::ReadImageFiles(path, steps, {}, true, partition, &trouble);
      if (!listing) continue;
      for (const auto& e : listing->entries)
        if (e.shortName.empty() || e.shortName.size() > 12 || !e.folder.starts_with('\\')) std::abort();
    }
  }
  return 0;
}
