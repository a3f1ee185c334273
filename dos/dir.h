#pragma once
// DIR: the DOS directory listing of a place, in the layout the catalogue
// reads (five header lines, one line per file, two summary lines, CR LF).
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dos/drives.h"

namespace dos {

// How much of each file's start a listing keeps: a GIF's header up to its
// logical screen size.
inline constexpr size_t kHeadBytes = 10;

struct Listing {
  char letter = 'C';
  std::string label;
  uint32_t serial = 0;
  std::string directory;
  struct Entry {
    std::string shortName;  // "BASE.EXT"
    uint64_t size = 0;
    std::time_t modified = 0;
    // Facts the listing's text does not show: the name as the file system
    // spells it in full, and the folder inside the volume as a DOS path from
    // its root ("\\" or "\\PHOTOS\\2024"), in those full names.
    std::string longName;
    std::string folder = "\\";
    // The file's first bytes (up to kHeadBytes): a picture's header, for
    // its width and height; empty where they cannot be read.
    std::string head;
  };
  std::vector<Entry> entries;  // in the order listed
  uint64_t bytesFree = 0;
};

// The listing's text.
std::string FormatListing(const Listing& listing);

// The regular files of the place that match its pattern, in name order;
// nullopt when the place cannot be read. `looked` hears how many files have
// been looked at so far: a slow disk takes a while.
std::optional<Listing> ReadListing(const Place& place,
                                   const std::function<void(uint64_t files)>& looked = {});

}  // namespace dos
