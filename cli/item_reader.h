#pragma once
// Streams the items of one catalogue file by the program's reading rule,
// through a buffer, so catalogues of millions of lines are never held whole.
// A line that is exactly a quoted text and its line end (what the program
// writes) is taken in one step; anything else goes through the reading rule
// byte by byte, so every file reads exactly as the program reads it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cli {

class ItemReader {
 public:
  // Check Error() after opening: 0, or the errno of the failed open.
  explicit ItemReader(const std::filesystem::path& path, size_t bufferSize = size_t{1} << 20);
  ~ItemReader();
  ItemReader(const ItemReader&) = delete;
  ItemReader& operator=(const ItemReader&) = delete;

  int Error() const { return error_; }
  // True when no byte is left: the program's "at end".
  bool AtEnd() { return !Peek().has_value(); }
  // The next item into `item`; call only when !AtEnd().
  void Next(std::string& item);

  // The byte source the reading rule takes.
  std::optional<uint8_t> Peek() {
    if (pos_ == end_ && !Fill()) return std::nullopt;
    return static_cast<uint8_t>(buf_[pos_]);
  }
  std::optional<uint8_t> Get() {
    auto c = Peek();
    if (c) ++pos_;
    return c;
  }

 private:
  // Keeps the unread bytes and reads more after them; false when none came.
  bool Fill();

  int error_ = 0;  // before fd_: opening sets it
  int fd_ = -1;
  bool eof_ = false;
  std::vector<char> buf_;
  size_t pos_ = 0, end_ = 0;
};

// Physical lines of a file (split at LF, the LF kept), for reports that
// count lines as an editor does.
class LineReader {
 public:
  explicit LineReader(const std::filesystem::path& path, size_t bufferSize = size_t{1} << 20);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  int Error() const { return error_; }
  // The next line with its LF (none on a last line without one); false at the end.
  bool Next(std::string& line);

 private:
  bool Fill();

  int error_ = 0;  // before fd_: opening sets it
  int fd_ = -1;
  bool eof_ = false;
  std::vector<char> buf_;
  size_t pos_ = 0, end_ = 0;
};

}  // namespace cli
