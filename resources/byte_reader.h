#pragma once
// A cursor over a file's bytes that never reads outside them. A read past the
// end yields zeros and marks the cursor failed for good, so a parser can read
// a whole structure and test Ok() once before it trusts any of it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace resources {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes, size_t offset = 0) : bytes_(bytes) { Seek(offset); }

  bool Ok() const { return ok_; }
  size_t Offset() const { return pos_; }
  size_t Remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

  void Seek(size_t offset) {
    if (offset > bytes_.size()) ok_ = false;
    else pos_ = offset;
  }

  // The next n bytes, or an empty span (and failure) when fewer remain.
  std::span<const uint8_t> Take(size_t n) {
    if (!ok_ || n > bytes_.size() - pos_) {
      ok_ = false;
      return {};
    }
    auto taken = bytes_.subspan(pos_, n);
    pos_ += n;
    return taken;
  }

  uint8_t U8() {
    auto b = Take(1);
    return b.empty() ? 0 : b[0];
  }
  uint16_t U16() {
    auto b = Take(2);
    return b.empty() ? 0 : static_cast<uint16_t>(b[0] | b[1] << 8);
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() {
    auto b = Take(4);
    return b.empty() ? 0 : static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace resources
