#pragma once
// Reading PICTDEX.HLP: the topic table (file mode 0) or one file per topic,
// the topic header, the title and both run-length streams. A damaged file
// gives kLoadNotFound and no topic; nothing is read outside the buffer.
#include <functional>
#include <string>

#include "resources/api_reader.h"

namespace resources {

// The name of the file that holds topic `t` under `request` (help directory
// and file name, or t's digits and the extension).
std::string HelpFileName(int topic, const HelpRequest& request);

// `file` holds the bytes of the file named by HelpFileName (nullopt: missing).
// In file mode 0 a topic the table does not hold (not below T, or negative)
// reads topic 0. Contents over 8,192 cells lose their last rows, and the
// cells a stream gives for those rows are dropped; any other cell beyond the
// contents makes the topic damaged. Streams that stop short leave the rest
// blank with attribute 0.
Loaded<Topic> ReadTopic(const std::optional<std::vector<uint8_t>>& file, int topic,
                        const HelpRequest& request);

}  // namespace resources
