// Arbitrary bytes as a catalogue file: the status count must equal reading
// the file item by item, whole in memory and arriving in pieces whose size
// and buffer follow from the input, so that a line is cut anywhere.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/fast_count.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const catalogue::ItemTally expected = catalogue::CountItemsOneByOne(bytes);
  if (catalogue::CountItems(bytes) != expected) std::abort();
  const size_t piece = 1 + (size * 31 + (size ? data[0] : 0)) % 97;
  const size_t buffer = 64 + (size + (size ? data[size - 1] : 0)) % 61;
  if (catalogue::CountItemsInPieces(bytes, piece, buffer) != expected) std::abort();
  return 0;
}
