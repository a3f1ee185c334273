// Every topic 0 to 3 of arbitrary bytes, read as a help file and as a
// one-topic file. Beyond the sanitizers' checks: a topic comes exactly with
// success, holds the cells its size says, and writes and reads back unchanged.
#include <cstdlib>

#include "resources/help_reader.h"
#include "resources/writer.h"

namespace {

using File = std::optional<std::vector<uint8_t>>;

resources::Topic WithoutLengths(resources::Topic t) {
  t.header.attrStreamLength = t.header.charStreamLength = 0;
  t.header.titleLength = 0;
  return t;
}

void Check(const resources::Loaded<resources::Topic>& loaded) {
  if (loaded.value.has_value() != (loaded.error == resources::kLoadOk)) std::abort();
  if (!loaded.value) {
    if (loaded.error != resources::kLoadNotFound) std::abort();
    return;
  }
  const resources::Topic& t = *loaded.value;
  const size_t cells = static_cast<size_t>(t.contentRows) * static_cast<size_t>(t.contentColumns);
  if (cells > resources::kMaxTopicCells || t.chars.size() != cells || t.attrs.size() != cells) std::abort();

  resources::HelpRequest own;
  own.fileMode = 1;
  const auto back = resources::ReadTopic(resources::WriteTopic(t), 0, own);
  if (!back.value || !(WithoutLengths(*back.value) == WithoutLengths(t))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const File file = std::vector<uint8_t>(data, data + size);
  for (int16_t mode : {0, 1}) {
    resources::HelpRequest request;
    request.fileMode = mode;
    for (int topic = 0; topic <= 3; ++topic) Check(resources::ReadTopic(file, topic, request));
  }
  return 0;
}
