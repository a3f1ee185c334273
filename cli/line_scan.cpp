#include "cli/line_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cli {
namespace {

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool EqualFolded(const char* text, std::string_view upperWord) {
  for (size_t i = 0; i < upperWord.size(); ++i)
    if (Fold(text[i]) != upperWord[i]) return false;
  return true;
}

// Letters that English names use least are looked for first: fewer false
// starts. Anything not listed (digits, punctuation) counts as rare.
int Commonness(char upper) {
  static constexpr std::string_view kByFrequency = "ZQJXKVBYWGPFMUCDLHRSNIOATE";
  auto at = kByFrequency.find(upper);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// One byte to look for, standing at `offset` in `word`.
struct Finder {
  char byte;
  size_t offset;
  std::string word;  // upper case
  size_t next = 0;   // position of the next occurrence in the block, or its size
};

std::vector<Finder> MakeFinders(const std::vector<std::string>& words) {
  std::vector<Finder> finders;
  for (const auto& w : words) {
    std::string upper(w.size(), ' ');
    std::transform(w.begin(), w.end(), upper.begin(), Fold);
    size_t best = 0;
    for (size_t i = 1; i < upper.size(); ++i)
      if (Commonness(upper[i]) < Commonness(upper[best])) best = i;
    char c = upper[best];
    finders.push_back({c, best, upper});
    if (c >= 'A' && c <= 'Z') finders.push_back({static_cast<char>(c + 32), best, upper});
  }
  return finders;
}

size_t FindFrom(const char* data, size_t size, size_t from, char byte) {
  if (from >= size) return size;
  auto* p = static_cast<const char*>(std::memchr(data + from, byte, size - from));
  return p ? static_cast<size_t>(p - data) : size;
}

// The lines of data[0, size) that hold a word; size ends at a line end or the file's.
void ScanBlock(const char* data, size_t size, std::vector<Finder>& finders,
               const std::function<void(std::string_view)>& onLine) {
  for (auto& f : finders) f.next = FindFrom(data, size, 0, f.byte);
  for (;;) {
    auto f = std::min_element(finders.begin(), finders.end(),
                              [](const Finder& a, const Finder& b) { return a.next < b.next; });
    size_t at = f->next;
    if (at >= size) return;
    bool whole = at >= f->offset && at - f->offset + f->word.size() <= size &&
                 EqualFolded(data + at - f->offset, f->word);
    if (!whole) {
      f->next = FindFrom(data, size, at + 1, f->byte);
      continue;
    }
    auto* lf = static_cast<const char*>(memrchr(data, '\n', at));
    size_t start = lf ? static_cast<size_t>(lf - data) + 1 : 0;
    size_t end = FindFrom(data, size, at, '\n');
    end = end < size ? end + 1 : size;
    onLine(std::string_view(data + start, end - start));
    for (auto& g : finders)
      if (g.next < end) g.next = FindFrom(data, size, end, g.byte);
  }
}

}  // namespace

int64_t ScanLinesHolding(dos::Dos& dos, int handle, const std::vector<std::string>& words,
                         const std::function<void(std::string_view line)>& onLine, size_t blockSize) {
  std::vector<Finder> finders = MakeFinders(words);
  std::vector<char> buf(std::max<size_t>(blockSize, 64));
  size_t kept = 0;        // bytes of an unfinished line carried to the next block
  bool passing = false;   // over the rest of a line that was cut
  int64_t cut = 0;
  for (;;) {
    const size_t n = dos.Read(handle, {buf.data() + kept, buf.size() - kept});
    if (n == 0) {
      if (!passing) ScanBlock(buf.data(), kept, finders, onLine);
      return cut;
    }
    const size_t filled = kept + n;
    size_t start = 0;
    if (passing) {
      auto* lf = static_cast<const char*>(std::memchr(buf.data(), '\n', filled));
      if (!lf) {
        kept = 0;
        continue;
      }
      start = static_cast<size_t>(lf - buf.data()) + 1;
      passing = false;
    }
    auto* lf = static_cast<const char*>(memrchr(buf.data() + start, '\n', filled - start));
    const size_t whole = lf ? static_cast<size_t>(lf - buf.data()) + 1 : start;
    if (whole == 0 && filled == buf.size()) {
      // One line fills the block: what it holds so far stands for it.
      ScanBlock(buf.data(), filled, finders, onLine);
      ++cut;
      passing = true;
      kept = 0;
      continue;
    }
    ScanBlock(buf.data() + start, whole - start, finders, onLine);
    kept = filled - whole;
    std::memmove(buf.data(), buf.data() + whole, kept);
  }
}

}  // namespace cli
