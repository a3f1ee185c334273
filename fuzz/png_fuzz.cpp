// Arbitrary bytes as a PNG picture.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return LookAtArbitraryBytes(pictures::Format::Png, data, size);
}
