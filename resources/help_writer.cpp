// Writing PICTDEX.HLP (a text header, the topic table, the topics) and the
// one-topic files of the other file mode.
#include <string>

#include "resources/byte_writer.h"
#include "resources/rle.h"
#include "resources/writer.h"

namespace resources {
namespace {

// Writes the help file as an 80-byte header text field, a 16-bit topic count, a table of 4-byte
// positions, then each topic as WriteTopic lays it out. The table is reserved as zeros first and
// patched once every topic's position is known.
constexpr std::string_view kHeaderText = "PICTDEX screens and help";
constexpr size_t kHeaderSize = 80;
constexpr int kMaxTopics = 0x7FFF;
constexpr size_t kMaxStream = 0xFFFF;
constexpr size_t kMaxTitle = 0xFF;

uint16_t StreamLength(size_t length) {
  // Both stream lengths go into 16-bit header fields, so longer streams are refused rather than
  // wrapped.
  if (length > kMaxStream) throw WriteError("a topic's stream is longer than 65,535 bytes");
  return static_cast<uint16_t>(length);
}

}  // namespace

std::vector<uint8_t> WriteTopic(const Topic& topic) {
  const TopicHeader& h = topic.header;
  // Cells are counted after the 8,192-cell cut, as the reader decodes them: 200 rows by 80 columns
  // keeps 102 rows, 8,160 cells.
  const size_t cells = static_cast<size_t>(CutContentRows(h.contentRows, h.contentColumns)) * h.contentColumns;
  if (topic.chars.size() != cells || topic.attrs.size() != cells)
    throw WriteError("a topic's cells do not match its contents size");
  if (topic.title.size() > kMaxTitle) throw WriteError("a topic's title is longer than 255 bytes");
  const auto attrStream = EncodeRle(topic.attrs, kAttrEscape);
  const auto charStream = EncodeRle(topic.chars, kCharEscape);

  ByteWriter out;
  out.U16(h.bits);
  out.I16(h.attr);
  out.I16(h.unused);
  for (uint8_t b : {h.row, h.column, h.rows, h.columns, h.contentRows, h.contentColumns}) out.U8(b);
  out.U16(StreamLength(attrStream.size()));
  out.U16(StreamLength(charStream.size()));
  out.U16(h.flags);
  out.U8(h.titlePosition);
  out.U8(static_cast<uint8_t>(topic.title.size()));
  out.Text(topic.title, topic.title.size());
  out.Append(attrStream);
  out.Append(charStream);
  return std::move(out.Bytes());
}

std::vector<uint8_t> WriteHelp(const std::map<int, Topic>& topics) {
  if (!topics.contains(0)) throw WriteError("a help file needs topic 0");
  // The map is ordered, so this is the highest topic number; the table holds last + 1 slots.
  const int last = topics.rbegin()->first;
  // Keeping last below 0x7FFF lets last + 1 fit the signed 16-bit count.
  if (topics.begin()->first < 0 || last >= kMaxTopics) throw WriteError("topic number out of range");

  ByteWriter out;
  out.Text(kHeaderText, kHeaderSize);
  out.I16(static_cast<int16_t>(last + 1));
  const size_t table = out.Size();
  for (int t = 0; t <= last; ++t) out.U32(0);

  std::map<int, uint32_t> positions;  // positions count from 1
  for (const auto& [number, topic] : topics) {
    positions[number] = static_cast<uint32_t>(out.Size() + 1);
    out.Append(WriteTopic(topic));
  }
  for (int t = 0; t <= last; ++t) {
    const auto found = positions.find(t);
    // With topics {0, 2}, slot 1 gets topic 0's position; at(0) cannot throw after the check at
    // the top.
    out.PatchU32(table + 4 * static_cast<size_t>(t), found != positions.end() ? found->second : positions.at(0));
  }
  return std::move(out.Bytes());
}

}  // namespace resources
