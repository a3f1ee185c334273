// Arbitrary bytes as a catalogue file and as a folder listing. Beyond the
// sanitizers' checks: reading ends, no item holds a line end, every quoted
// line the program writes reads back as it was, and the lines made from a
// listing keep their fixed widths whatever the listing holds.
#include <cstdlib>
#include <string>

#include "catalogue/lines.h"
#include "catalogue/reading_rule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  catalogue::TextSource in(text);
  std::string volume = "HOLIDAY    ";
  size_t items = 0;
  while (!in.AtEnd()) {
    const std::string item = catalogue::ReadItemFrom(in);
    if (item.find_first_of("\r\n") != std::string::npos) std::abort();
    if (++items > size + 1) std::abort();  // each read takes at least one byte

    if (items == 2) volume = catalogue::VolumeNameFromLabelLine(item);
    if (volume.size() != 11) std::abort();
    const std::string line = catalogue::CatalogueLineFromEntry(item, volume);
    if (line.size() != 27) std::abort();

    // A line as the program writes it reads back unchanged when it holds no
    // quote or line end, as the writing rule's lines never do.
    if (item.find('"') == std::string::npos) {
      const std::string written = "\"" + item + "\"\r\n";
      catalogue::TextSource back(written);
      if (catalogue::ReadItemFrom(back) != item || !back.AtEnd()) std::abort();
    }
  }
  return 0;
}
