#pragma once
// The files of a place as DOS lists them: every fact of each entry, and a
// way to read its bytes. FormatListing gives the text DIR shows of it.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <memory>
#include <vector>

#include "dos/drives.h"

namespace dos {

// How much of each file's start a listing keeps: a GIF's header up to its
// logical screen size.
inline constexpr size_t kHeadBytes = 10;

// Reads up to `count` bytes of a listed file from `offset`: fewer at its
// end, none where it cannot be read. Opens the file only when called, so a
// listing whose bytes nobody reads costs nothing more.
using ByteReader = std::function<std::string(uint64_t offset, size_t count)>;

// DOS file attributes.
inline constexpr uint8_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kArchive = 0x20;

// How many folders deep below the one it is given a read goes. Deeper than
// any tree of pictures, and the end of a loop that a damaged disk makes: a
// disk deeper than this is not read, rather than read in part.
inline constexpr int kMaxFolderDepth = 32;

struct Listing {
  char letter = 'C';
  std::string label;
  uint32_t serial = 0;
  std::string directory;
  struct Entry {
    std::string shortName;  // "BASE.EXT"
    uint64_t size = 0;
    std::time_t modified = 0;
    uint8_t attributes = kArchive;
    // Facts the listing's text does not show: the name as the file system
    // spells it in full, and the folder inside the volume as a DOS path from
    // its root ("\\" or "\\PHOTOS\\2024"), in those full names.
    std::string longName;
    std::string folder = "\\";
    // The file's first bytes (up to kHeadBytes): a picture's header, for
    // its width and height; empty where they cannot be read.
    std::string head;
    ByteReader read;  // empty where the bytes cannot be had
  };
  std::vector<Entry> entries;  // in the order listed
  uint64_t bytesFree = 0;
};

// The listing's text.
std::string FormatListing(const Listing& listing);

// The regular files of the place that match its pattern, in name order;
// nullopt when the place cannot be read. `looked` hears how many files have
// been looked at so far: a slow disk takes a while. `trouble` gets what
// people should know of a disk that cannot be read, where there is more to
// say than that (the partitions of an image none of which can be read).
std::optional<Listing> ReadListing(const Place& place,
                                   const std::function<void(uint64_t files)>& looked = {},
                                   std::string* trouble = nullptr);

}  // namespace dos
