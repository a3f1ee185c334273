/*
 * Reads lines through a dos::Dos handle into one buffer of at least longest+1 bytes, so a line up
 * to the limit always fits. Next hands on a whole line when its LF lies within longest bytes.
 * Otherwise it hands on the first longest bytes, sets Cut, and reads past the rest up to the LF,
 * so memory never grows beyond that buffer.
 */
#include "cli/line_reader.h"

#include <algorithm>
#include <cstring>

namespace cli {

LineReader::LineReader(dos::Dos& dos, int handle, size_t longest, size_t bufferSize)
    : dos_(dos), handle_(handle), longest_(std::max<size_t>(longest, 1)), buf_(std::max(bufferSize, longest_ + 1)) {}

bool LineReader::Fill() {
  if (eof_) return false;
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  const size_t n = dos_.Read(handle_, {buf_.data() + end_, buf_.size() - end_});
  if (n == 0) eof_ = true;
  end_ += n;
  return n > 0;
}

bool LineReader::Next(std::string& line) {
  cut_ = false;
  size_t searched = pos_;
  for (;;) {
    auto* lf = static_cast<const char*>(std::memchr(buf_.data() + searched, '\n', end_ - searched));
    // For example, with longest 4, "abc\n" has its LF at offset 3 < 4 and is handed on whole.
    // "abcd\n" has its LF at offset 4, so "abcd" is handed on cut.
    if (lf && static_cast<size_t>(lf - (buf_.data() + pos_)) < longest_) {
      const size_t stop = static_cast<size_t>(lf + 1 - buf_.data());
      line.assign(buf_.data() + pos_, buf_.data() + stop);
      pos_ = stop;
      return true;
    }
    if (lf || end_ - pos_ >= longest_) break;  // too long: cut below
    const size_t kept = end_ - pos_;
    if (!Fill()) {
      // A last line without an LF is handed on as it stands.
      if (pos_ == end_) return false;
      line.assign(buf_.data() + pos_, buf_.data() + end_);
      pos_ = end_;
      return true;
    }
    searched = pos_ + kept;
  }
  line.assign(buf_.data() + pos_, longest_);
  pos_ += longest_;
  cut_ = true;
  // The rest of the line, up to and with its LF, in buffers' worth.
  for (;;) {
    auto* lf = static_cast<const char*>(std::memchr(buf_.data() + pos_, '\n', end_ - pos_));
    if (lf) {
      pos_ = static_cast<size_t>(lf + 1 - buf_.data());
      return true;
    }
    pos_ = end_;
    // When the file ends inside a cut line, the cut part is still handed on as a line.
    if (!Fill()) return true;
  }
}

}  // namespace cli
