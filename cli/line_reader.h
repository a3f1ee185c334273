#pragma once
// Physical lines of an open file (split at LF, the LF kept), for reports that
// count lines as an editor does. Memory stays one buffer whatever the file
// holds: a line longer than kLongestLine is handed on cut there, and the
// rest of it is passed over.
#include <cstddef>
#include <string>
#include <vector>

#include "dos/dos.h"

namespace cli {

class LineReader {
 public:
  // Far longer than any line the program writes or reads in one item.
  static constexpr size_t kLongestLine = 1 << 17;

  // `longest` and the buffer's size may be set small for tests.
  LineReader(dos::Dos& dos, int handle, size_t longest = kLongestLine, size_t bufferSize = size_t{1} << 20);

  // The next line with its LF (none on a last line without one); false at
  // the end. Read failures are thrown as the view's RunError.
  bool Next(std::string& line);
  // The line last handed on was longer than Longest() and cut there.
  bool Cut() const { return cut_; }
  size_t Longest() const { return longest_; }

 private:
  bool Fill();

  dos::Dos& dos_;
  int handle_;
  size_t longest_;
  bool eof_ = false, cut_ = false;
  std::vector<char> buf_;
  size_t pos_ = 0, end_ = 0;
};

}  // namespace cli
