// Arbitrary bytes as a GIF picture.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return LookAtArbitraryBytes(pictures::Format::Gif, data, size);
}
