// Reading one topic of PICTDEX.HLP, or of a one-topic file. Every length in
// the header is checked against the file before anything is decoded.
#include "resources/help_reader.h"

#include "resources/byte_reader.h"
#include "resources/rle.h"

namespace resources {
namespace {

constexpr size_t kTopicCountOffset = 80;
constexpr size_t kTopicTableOffset = 82;
constexpr uint8_t kBlank = ' ';
constexpr uint8_t kNoAttribute = 0;

std::string TrimRight(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// Where topic `topic` begins in a file with a topic table; a topic the table
// does not hold (negative ones too) is topic 0.
std::optional<size_t> FindTopic(std::span<const uint8_t> file, int topic) {
  ByteReader in(file, kTopicCountOffset);
  const int count = in.I16();
  if (!in.Ok() || count <= 0) return std::nullopt;
  if (topic < 0 || topic >= count) topic = 0;
  in.Seek(kTopicTableOffset + 4 * static_cast<size_t>(topic));
  const uint32_t position = in.U32();
  // A position counts from 1.
  if (!in.Ok() || position == 0 || position > file.size()) return std::nullopt;
  return position - 1;
}

TopicHeader ParseHeader(ByteReader& in) {
  TopicHeader h;
  h.bits = in.U16();
  h.attr = in.I16();
  h.unused = in.I16();
  h.row = in.U8();
  h.column = in.U8();
  h.rows = in.U8();
  h.columns = in.U8();
  h.contentRows = in.U8();
  h.contentColumns = in.U8();
  h.attrStreamLength = in.U16();
  h.charStreamLength = in.U16();
  h.flags = in.U16();
  h.titlePosition = in.U8();
  h.titleLength = in.U8();
  return h;
}

std::optional<Topic> ParseTopic(std::span<const uint8_t> file, size_t start) {
  ByteReader in(file, start);
  Topic topic;
  topic.header = ParseHeader(in);
  const TopicHeader& h = topic.header;
  auto title = in.Take(h.titleLength);
  auto attrStream = in.Take(h.attrStreamLength);
  auto charStream = in.Take(h.charStreamLength);
  if (!in.Ok()) return std::nullopt;
  topic.title.assign(title.begin(), title.end());

  topic.contentColumns = h.contentColumns;
  topic.contentRows = CutContentRows(h.contentRows, h.contentColumns);
  const size_t cells = static_cast<size_t>(topic.contentRows) * h.contentColumns;
  const size_t declared = static_cast<size_t>(h.contentRows) * h.contentColumns;
  auto attrs = DecodeRle(attrStream, kAttrEscape, cells, declared, kNoAttribute);
  auto chars = DecodeRle(charStream, kCharEscape, cells, declared, kBlank);
  if (!attrs || !chars) return std::nullopt;
  topic.attrs = std::move(*attrs);
  topic.chars = std::move(*chars);
  return topic;
}

}  // namespace

std::string HelpFileName(int topic, const HelpRequest& request) {
  std::string name = request.fileMode == 0 ? TrimRight(request.fileName)
                                           : std::to_string(topic) + TrimRight(request.extension);
  // The directory is put before a bare name as it stands: it carries its own "\".
  if (name.find('\\') == std::string::npos) name = TrimRight(request.directory) + name;
  return name;
}

Loaded<Topic> ReadTopic(const std::optional<std::vector<uint8_t>>& file, int topic,
                        const HelpRequest& request) {
  Loaded<Topic> loaded;
  if (!file) {
    loaded.error = kLoadFileMissing;
    return loaded;
  }
  const auto start = request.fileMode == 0 ? FindTopic(*file, topic) : std::optional<size_t>(0);
  if (start) loaded.value = ParseTopic(*file, *start);
  if (!loaded.value) loaded.error = kLoadNotFound;
  return loaded;
}

}  // namespace resources
