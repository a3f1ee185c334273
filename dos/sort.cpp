#include "dos/sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dos {
namespace {

constexpr size_t kOutChunk = 1 << 20;
// More runs than this and a merge no longer beats sorting.
constexpr size_t kMaxRuns = 256;

bool LineLess(std::string_view a, std::string_view b) {
  size_t m = std::min(a.size(), b.size());
  if (m > 0) {
    int c = std::memcmp(a.data(), b.data(), m);
    if (c != 0) return c < 0;
  }
  return a.size() < b.size();
}

// Walks the lines of text[pos, end).
struct LineCursor {
  const char* data;
  size_t pos, end;
  bool crlf = false;  // the last line ended in CR LF, as it goes out

  bool Done() const { return pos >= end; }
  std::string_view Next() {
    const char* start = data + pos;
    const void* nl = std::memchr(start, '\n', end - pos);
    size_t len = nl ? static_cast<const char*>(nl) - start : end - pos;
    pos += nl ? len + 1 : len;
    crlf = false;
    if (len > 0 && start[len - 1] == '\r') {
      --len;
      crlf = nl != nullptr;
    }
    return {start, len};
  }
};

class Output {
 public:
  explicit Output(const std::function<void(std::string_view)>& out) : out_(out) {
    buffer_.reserve(kOutChunk + 64);
  }
  // Bytes already in the output form.
  void Raw(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kOutChunk || bytes.size() > kOutChunk / 2) Flush();
    if (bytes.size() > kOutChunk / 2) return out_(bytes);
    buffer_.append(bytes);
  }
  void Line(std::string_view line) {
    if (buffer_.size() + line.size() + 2 > kOutChunk) Flush();
    if (line.size() + 2 > kOutChunk) {
      out_(line);
      out_("\r\n");
      return;
    }
    buffer_.append(line);
    buffer_.append("\r\n");
  }
  void Flush() {
    if (!buffer_.empty()) out_(buffer_);
    buffer_.clear();
  }

 private:
  const std::function<void(std::string_view)>& out_;
  std::string buffer_;
};

struct Runs {
  std::vector<size_t> starts;  // of the ascending runs; empty when too many
  bool clean = true;           // every line ends in CR LF, as it goes out
};

Runs FindRuns(std::string_view text) {
  Runs runs;
  runs.starts.push_back(0);
  LineCursor c{text.data(), 0, text.size()};
  std::string_view prev;
  bool first = true;
  while (!c.Done()) {
    size_t start = c.pos;
    std::string_view line = c.Next();
    runs.clean = runs.clean && c.crlf;
    if (!first && LineLess(line, prev)) {
      runs.starts.push_back(start);
      if (runs.starts.size() > kMaxRuns) return {{}, false};
    }
    prev = line;
    first = false;
  }
  return runs;
}

// In a run of clean lines: the line that starts at `start`.
std::string_view CleanLineAt(std::string_view text, size_t start) {
  const char* p = text.data() + start;
  const char* nl = static_cast<const char*>(std::memchr(p, '\n', text.size() - start));
  return {p, static_cast<size_t>(nl - p) - 1};
}

// In a sorted run of clean lines [pos, end) whose first line is not above
// `bound`: where the first line above it starts, or end. Searches byte
// offsets (an offset stands for the line that starts at or after it), so a
// long stretch of the run is passed over without reading it.
size_t FirstAbove(std::string_view text, size_t pos, size_t end, std::string_view bound) {
  auto lineStartFrom = [&](size_t off) -> size_t {
    const char* nl = static_cast<const char*>(
        std::memchr(text.data() + off - 1, '\n', end - (off - 1)));
    return nl ? static_cast<size_t>(nl - text.data()) + 1 : end;
  };
  auto above = [&](size_t start) {
    return start >= end || LineLess(bound, CleanLineAt(text, start));
  };
  // Gallop out from pos, then halve the last step. `lo` is a line start
  // not above the bound; some offset in (lo, hi] has its line above it.
  size_t lo = pos, hi = end, step = 64;
  for (size_t off = pos + step; off < end; off = lo + step) {
    size_t start = lineStartFrom(off);
    if (above(start)) {
      hi = start;
      break;
    }
    lo = start;
    step *= 2;
  }
  while (true) {
    // The line after lo: the answer when it is above the bound.
    size_t next = lineStartFrom(lo + 1);
    if (next >= hi) return hi;
    size_t mid = lo + (hi - lo) / 2;
    size_t start = lineStartFrom(std::max(mid, lo + 1));
    if (start >= hi) {
      // No line starts in [mid, hi): the one after lo decides.
      if (above(next)) return next;
      lo = next;
    } else if (above(start)) {
      hi = start;
    } else {
      lo = start;
    }
  }
}

// The k-way merge both kinds of run share: the run whose head is smallest
// gives its lines up to the smallest head of the others (all of them when it
// is the last run left), and goes back among them while it has lines.
// `give(head, bound)` writes them and says whether the run has more; bound is
// nullptr for the last run.
template <class Head, class Give>
void MergeHeads(std::vector<Head> heap, Give give) {
  auto greater = [](const Head& a, const Head& b) { return LineLess(b.line, a.line); };
  std::make_heap(heap.begin(), heap.end(), greater);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), greater);
    Head h = heap.back();
    heap.pop_back();
    if (give(h, heap.empty() ? nullptr : &heap.front().line)) {
      heap.push_back(h);
      std::push_heap(heap.begin(), heap.end(), greater);
    }
  }
}

// Clean runs: each turn copies the stretch of the smallest run up to the
// next head of the others as it stands.
void MergeCleanRuns(std::string_view text, const std::vector<size_t>& runs, Output& out) {
  struct Head {
    std::string_view line;
    size_t pos, end;
  };
  std::vector<Head> heads;
  for (size_t i = 0; i < runs.size(); ++i) {
    size_t end = i + 1 < runs.size() ? runs[i + 1] : text.size();
    if (runs[i] < end) heads.push_back({CleanLineAt(text, runs[i]), runs[i], end});
  }
  MergeHeads(std::move(heads), [&](Head& h, const std::string_view* bound) {
    size_t cut = bound ? FirstAbove(text, h.pos, h.end, *bound) : h.end;
    out.Raw(text.substr(h.pos, cut - h.pos));
    if (cut >= h.end) return false;
    h = {CleanLineAt(text, cut), cut, h.end};
    return true;
  });
}

// Merges the runs. A run gives all its lines up to the smallest head of the
// others in one go, and lines that already end in CR LF are copied as one
// span: a sorted catalogue with new lines after it is mostly copied.
void MergeRuns(std::string_view text, const std::vector<size_t>& runs, Output& out) {
  struct Head {
    std::string_view line;
    LineCursor cursor;
  };
  std::vector<Head> heads;
  for (size_t i = 0; i < runs.size(); ++i) {
    size_t end = i + 1 < runs.size() ? runs[i + 1] : text.size();
    LineCursor c{text.data(), runs[i], end};
    if (!c.Done()) {
      std::string_view line = c.Next();
      heads.push_back({line, c});
    }
  }
  MergeHeads(std::move(heads), [&](Head& h, const std::string_view* bound) {
    const char* spanStart = nullptr;
    const char* spanEnd = nullptr;
    bool more = true;
    for (;;) {
      if (h.cursor.crlf) {
        if (!spanStart) spanStart = h.line.data();
        spanEnd = h.line.data() + h.line.size() + 2;
      } else {
        if (spanStart) out.Raw({spanStart, static_cast<size_t>(spanEnd - spanStart)});
        spanStart = nullptr;
        out.Line(h.line);
      }
      if (h.cursor.Done()) {
        more = false;
        break;
      }
      h.line = h.cursor.Next();
      if (bound && LineLess(*bound, h.line)) break;
    }
    if (spanStart) out.Raw({spanStart, static_cast<size_t>(spanEnd - spanStart)});
    return more;
  });
}

// The first eight bytes, big-endian, zero-padded: most comparisons end here
// without touching the text.
uint64_t Prefix(std::string_view s) {
  uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i)
    key = (key << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
  return key;
}

// Off is the offset type: 32 bits keep a record at 16 bytes for every file
// a catalogue reaches.
template <class Off>
void SortAll(std::string_view text, Output& out) {
  struct Record {
    uint64_t key;
    Off off, len;
  };
  std::vector<Record> records;
  records.reserve(text.size() / 24 + 16);
  LineCursor c{text.data(), 0, text.size()};
  while (!c.Done()) {
    std::string_view line = c.Next();
    records.push_back({Prefix(line), static_cast<Off>(line.data() - text.data()),
                       static_cast<Off>(line.size())});
  }
  const char* base = text.data();
  std::sort(records.begin(), records.end(), [base](const Record& a, const Record& b) {
    if (a.key != b.key) return a.key < b.key;
    size_t m = std::min(a.len, b.len);
    if (m > 8) {
      int r = std::memcmp(base + a.off + 8, base + b.off + 8, m - 8);
      if (r != 0) return r < 0;
    }
    return a.len < b.len;
  });
  for (const Record& r : records) out.Line(text.substr(r.off, r.len));
}

}  // namespace

bool SortsBefore(std::string_view a, std::string_view b) { return LineLess(a, b); }

void SortLines(std::string_view text, const std::function<void(std::string_view)>& out) {
  Output output(out);
  Runs runs = FindRuns(text);
  if (!runs.starts.empty() && runs.clean) {
    MergeCleanRuns(text, runs.starts, output);
  } else if (!runs.starts.empty()) {
    MergeRuns(text, runs.starts, output);
  } else if (text.size() <= UINT32_MAX) {
    SortAll<uint32_t>(text, output);
  } else {
    SortAll<uint64_t>(text, output);
  }
  output.Flush();
}

}  // namespace dos

namespace dos {

bool MergeSortedStream(const std::function<size_t(std::span<char>)>& next, std::string_view added,
                       const std::function<void(std::string_view)>& out) {
  LineCursor fresh{added.data(), 0, added.size()};
  std::string_view nextNew = fresh.Done() ? std::string_view() : fresh.Next();
  bool haveNew = !added.empty();
  // The new lines up to `bound` (all when null), each with its CR LF.
  auto giveNewUpTo = [&](const std::string_view* bound) {
    while (haveNew && (!bound || LineLess(nextNew, *bound))) {
      out({nextNew.data(), nextNew.size() + 2});
      haveNew = !fresh.Done();
      if (haveNew) nextNew = fresh.Next();
    }
  };

  std::string buffer(kOutChunk, '\0');
  size_t filled = 0;  // bytes in buffer, from a line start
  std::string previous;
  bool first = true;
  for (;;) {
    size_t got = next(std::span<char>(buffer.data() + filled, buffer.size() - filled));
    if (got == 0) break;
    filled += got;
    const char* data = buffer.data();
    size_t pos = 0, stretch = 0;
    std::string_view prev = previous;
    while (pos < filled) {
      const void* nl = std::memchr(data + pos, '\n', filled - pos);
      if (!nl) break;
      const size_t end = static_cast<const char*>(nl) - data;
      if (end == pos || data[end - 1] != '\r') return false;
      std::string_view line(data + pos, end - 1 - pos);
      if (!first && LineLess(line, prev)) return false;
      first = false;
      if (haveNew && LineLess(nextNew, line)) {
        if (pos > stretch) out({data + stretch, pos - stretch});
        giveNewUpTo(&line);
        stretch = pos;
      }
      prev = line;
      pos = end + 1;
    }
    if (pos > stretch) out({data + stretch, pos - stretch});
    previous.assign(prev);
    // The start of a line cut by the piece goes to the front.
    std::memmove(buffer.data(), data + pos, filled - pos);
    filled -= pos;
    if (filled == buffer.size()) buffer.resize(buffer.size() * 2);  // one very long line
  }
  if (filled > 0) return false;  // the last line has no line end
  giveNewUpTo(nullptr);
  return true;
}

}  // namespace dos
