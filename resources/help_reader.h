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
// In file mode 0 a topic not below T reads topic 0.
Loaded<Topic> ReadTopic(const std::optional<std::vector<uint8_t>>& file, int topic,
                        const HelpRequest& request);

}  // namespace resources
