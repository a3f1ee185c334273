#pragma once
// Counting a whole file's items at the speed of the disk: the number of items
// the reading rule reads from it, and the sum of their k values (each item's
// size read with its unit, as KValue takes it). The result is exactly that of
// reading the file item by item with ReadItemFrom; the quoted lines the
// program writes are taken a whole line at a time, anything else is handed
// to the item-by-item reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace catalogue {

class CatalogueFiles;

struct ItemTally {
  int64_t items = 0;
  int64_t kTotal = 0;
  bool operator==(const ItemTally&) const = default;
};

// The items of bytes in memory.
ItemTally CountItems(std::string_view bytes);

// The items of an open input file from where it stands to its end; read
// failures go to the file layer's error policy like any read's. The file is
// left at its end, open.
ItemTally CountItems(CatalogueFiles& files, int handle);

// The same count over bytes that arrive `piece` bytes at a time through a
// buffer of `bufferSize` bytes (at least 64): how the file count sees a
// file, with its pieces' edges wherever a test wants them.
ItemTally CountItemsInPieces(std::string_view bytes, size_t piece, size_t bufferSize);

// The item-by-item count the fast one must equal.
ItemTally CountItemsOneByOne(std::string_view bytes);

}  // namespace catalogue
