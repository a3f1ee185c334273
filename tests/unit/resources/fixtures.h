#pragma once
// Hand-made resource and help files for the reader tests: bytes put together
// one field at a time, independent of the writers under test.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace resources::testing {

class Bytes {
 public:
  Bytes& U8(std::initializer_list<uint8_t> values) {
    v_.insert(v_.end(), values);
    return *this;
  }
  Bytes& I16(int v) {
    v_.push_back(static_cast<uint8_t>(v));
    v_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Bytes& U32(uint32_t v) { return I16(static_cast<int>(v & 0xFFFF)).I16(static_cast<int>(v >> 16)); }
  Bytes& Text(std::string_view text) {
    v_.insert(v_.end(), text.begin(), text.end());
    return *this;
  }
  Bytes& Fill(size_t n, uint8_t value = 0) {
    v_.insert(v_.end(), n, value);
    return *this;
  }
  Bytes& Append(const std::vector<uint8_t>& more) {
    v_.insert(v_.end(), more.begin(), more.end());
    return *this;
  }
  void Set16(size_t at, int v) {
    v_.at(at) = static_cast<uint8_t>(v);
    v_.at(at + 1) = static_cast<uint8_t>(v >> 8);
  }
  void Set32(size_t at, uint32_t v) {
    Set16(at, static_cast<int>(v & 0xFFFF));
    Set16(at + 2, static_cast<int>(v >> 16));
  }
  size_t Size() const { return v_.size(); }
  const std::vector<uint8_t>& Get() const { return v_; }

 private:
  std::vector<uint8_t> v_;
};

// A resource file with the given section counts and all pointers 0; Put()
// appends a resource (its skipped integer, then the body) and points at it.
class ApiFixture {
 public:
  explicit ApiFixture(std::vector<int> counts) : counts_(std::move(counts)) {
    bytes_.Fill(82, ' ').I16(0).I16(static_cast<int>(counts_.size()));
    for (int c : counts_) bytes_.I16(c);
    for (int c : counts_)
      for (int r = 0; r < c; ++r) bytes_.I16(0);
  }
  ApiFixture& Put(int section, int resource, const Bytes& body) {
    size_t slot = 86 + 2 * counts_.size();
    for (int s = 1; s < section; ++s) slot += 2 * static_cast<size_t>(std::max(counts_[s - 1], 0));
    slot += 2 * static_cast<size_t>(resource - 1);
    bytes_.Set16(slot, static_cast<int>(bytes_.Size() + 1));  // positions count from 1
    bytes_.I16(0x5A5A).Append(body.Get());
    return *this;
  }
  std::vector<uint8_t> Get() const { return bytes_.Get(); }

 private:
  std::vector<int> counts_;
  Bytes bytes_;
};

// A topic: the 20-byte header, the title and both streams.
inline Bytes TopicBytes(int contentRows, int contentColumns, std::string_view title,
                        const std::vector<uint8_t>& attrStream, const std::vector<uint8_t>& charStream) {
  Bytes b;
  b.I16(0x4000 | 0x10 | 2).I16(0x1F).I16(0);  // help window, shadow 1, frame 2; attribute 31
  b.U8({3, 5, 10, 40, static_cast<uint8_t>(contentRows), static_cast<uint8_t>(contentColumns)});
  b.I16(static_cast<int>(attrStream.size())).I16(static_cast<int>(charStream.size()));
  b.I16(0x400).U8({2, static_cast<uint8_t>(title.size())});
  return b.Text(title).Append(attrStream).Append(charStream);
}

// A help file of T topics whose table points at the given topics' bodies
// (topic numbers not listed point at the first one given).
inline std::vector<uint8_t> HelpFile(int count, const std::vector<std::pair<int, Bytes>>& topics) {
  Bytes b;
  b.Fill(80, ' ').I16(count);
  const size_t table = b.Size();
  b.Fill(4 * static_cast<size_t>(count));
  std::vector<uint32_t> positions(static_cast<size_t>(count), 0);
  for (const auto& [number, topic] : topics) {
    const auto position = static_cast<uint32_t>(b.Size() + 1);
    if (positions[0] == 0)
      for (auto& p : positions) p = position;
    positions.at(static_cast<size_t>(number)) = position;
    b.Append(topic.Get());
  }
  for (size_t t = 0; t < positions.size(); ++t) b.Set32(table + 4 * t, positions[t]);
  return b.Get();
}

}  // namespace resources::testing
