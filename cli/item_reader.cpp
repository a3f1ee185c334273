/*
 * Buffered readers over a POSIX file descriptor. Both share Refill, which moves the unread tail to
 * the front, doubles the buffer only when it is still full, retries a read cut by a signal, and
 * records errno and end of file. ItemReader takes a whole quoted line straight from the buffer and
 * otherwise hands itself, as a byte source, to the catalogue's reading rule. LineReader splits at
 * LF.
 */
#include "cli/item_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "catalogue/reading_rule.h"

namespace cli {
namespace {

// A failed open leaves fd at -1 with errno kept. Refill then returns false at once, so both
// readers behave as at the end.
int OpenForReading(const std::filesystem::path& path, int& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) error = errno;
  return fd;
}

// Moves the unread bytes to the front and reads after them.
bool Refill(int fd, std::vector<char>& buf, size_t& pos, size_t& end, bool& eof, int& error) {
  if (eof || fd < 0) return false;
  if (pos > 0) {
    std::memmove(buf.data(), buf.data() + pos, end - pos);
    end -= pos;
    pos = 0;
  }
  // For example, a 16-byte buffer holding 16 unread bytes grows to 32 before the read.
  if (end == buf.size()) buf.resize(buf.size() * 2);
  for (;;) {
    ssize_t n = ::read(fd, buf.data() + end, buf.size() - end);
    if (n > 0) {
      end += static_cast<size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // A read error also ends the input; the errno is kept for Error().
    if (n < 0) error = errno;
    eof = true;
    return false;
  }
}

}  // namespace

ItemReader::ItemReader(const std::filesystem::path& path, size_t bufferSize)
    : fd_(OpenForReading(path, error_)), buf_(std::max<size_t>(bufferSize, 16)) {}

ItemReader::~ItemReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool ItemReader::Fill() { return Refill(fd_, buf_, pos_, end_, eof_, error_); }

void ItemReader::Next(std::string& item) {
  // The common line is taken whole, as the program's files take it.
  if (pos_ < end_ && buf_[pos_] == '"') {
    auto ahead = [&] { return std::string_view(buf_.data() + pos_, end_ - pos_); };
    // More is read only when no LF is in view, the input has not ended, and less than half the
    // buffer is unread. A longer run is left to the reading rule.
    if (!std::memchr(buf_.data() + pos_, '\n', end_ - pos_) && !eof_ && end_ - pos_ < buf_.size() / 2)
      Fill();  // the line may go on past the buffer: read more first
    if (auto line = catalogue::WholeQuotedLine(ahead())) {
      item.assign(line->text);
      pos_ += line->length;
      return;
    }
  }
  // Anything that is not a whole quoted line goes through the rule byte by byte, using Peek and
  // Get.
  item = catalogue::ReadItemFrom(*this);
}

LineReader::LineReader(const std::filesystem::path& path, size_t bufferSize)
    : fd_(OpenForReading(path, error_)), buf_(std::max<size_t>(bufferSize, 16)) {}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineReader::Fill() { return Refill(fd_, buf_, pos_, end_, eof_, error_); }

bool LineReader::Next(std::string& line) {
  size_t searched = pos_;
  for (;;) {
    auto* lf = static_cast<const char*>(std::memchr(buf_.data() + searched, '\n', end_ - searched));
    if (lf) {
      size_t stop = static_cast<size_t>(lf + 1 - buf_.data());
      line.assign(buf_.data() + pos_, buf_.data() + stop);
      pos_ = stop;
      return true;
    }
    size_t kept = end_ - pos_;
    if (!Fill()) break;
    // Fill moved the kept bytes to the front, so the search resumes just after them rather than
    // starting again from pos_.
    searched = pos_ + kept;
  }
  if (pos_ == end_) return false;
  line.assign(buf_.data() + pos_, buf_.data() + end_);
  pos_ = end_;
  return true;
}

}  // namespace cli
