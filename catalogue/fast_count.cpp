#include "catalogue/fast_count.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "catalogue/reading_rule.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace catalogue {
namespace {

// Bytes looked at together by the line test: a catalogue line (29 characters
// and CR LF) and a volume line fit with room to spare.
constexpr size_t kWindow = 32;
constexpr size_t kFileBuffer = 128 * 1024;

// Stops of a quoted item inside the window: bit i set where byte i is the
// quote, CR or LF.
struct Stops {
  uint32_t quote, cr, lf;
};

#if defined(__SSE2__)
inline uint32_t Mask(__m128i lo, __m128i hi, char c) {
  const __m128i v = _mm_set1_epi8(c);
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, v))) |
         static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, v))) << 16;
}
inline Stops FindStops(const char* p) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  return {Mask(lo, hi, '"'), Mask(lo, hi, '\r'), Mask(lo, hi, '\n')};
}
#else
inline Stops FindStops(const char* p) {
  Stops s{0, 0, 0};
  for (unsigned i = 0; i < kWindow; ++i) {
    s.quote |= uint32_t{p[i] == '"'} << i;
    s.cr |= uint32_t{p[i] == '\r'} << i;
    s.lf |= uint32_t{p[i] == '\n'} << i;
  }
  return s;
}
#endif

// The bytes taken by the quoted line at p, which the reading rule reads as
// one item, the text between the quotes: a quote, text without quotes or
// line ends, the closing quote, then CR LF, a lone CR or a lone LF. 0 for
// anything else (blanks or a comma after the quote, a line end before it, a
// line longer than the window), which the item-by-item reader takes instead.
// Items this short are read whole under any bound on an item's length.
inline size_t QuotedLine(const char* p, size_t& textLength) {
  if (p[0] != '"') return 0;
  const Stops s = FindStops(p);
  const uint32_t stops = (s.quote | s.cr | s.lf) & ~uint32_t{1};
  if (stops == 0) return 0;
  const unsigned close = static_cast<unsigned>(__builtin_ctz(stops));
  if (!(s.quote >> close & 1)) return 0;
  const unsigned after = close + 1;
  // CR LF and a lone CR differ only in the byte after the CR: both must be in view.
  if (after + 1 >= kWindow) return 0;
  textLength = close - 1;
  if (s.cr >> after & 1) return (s.lf >> (after + 1) & 1) ? after + 2 : after + 1;
  if (s.lf >> after & 1) return after + 1;
  return 0;
}

// KValue of an item of 14 characters or more whose size is in k, from its
// characters 11-13: blanks, then digits up to the first other character.
// -1 for any other field (another unit, a sign, a point), which KValue reads.
inline int64_t KField(const char* f) {
  if (f[3] != 'k') return -1;
  const int64_t a = static_cast<unsigned char>(f[0]) - int64_t{'0'};
  const int64_t b = static_cast<unsigned char>(f[1]) - int64_t{'0'};
  const int64_t c = static_cast<unsigned char>(f[2]) - int64_t{'0'};
  auto digit = [](int64_t d) { return d >= 0 && d < 10; };
  if (f[0] == ' ') {
    if (f[1] == ' ') return digit(c) ? c : (f[2] == ' ' ? 0 : -1);
    if (!digit(b)) return -1;
    return digit(c) ? b * 10 + c : (f[2] == ' ' ? b : -1);
  }
  if (!digit(a) || !digit(b) || !digit(c)) return -1;
  return a * 100 + b * 10 + c;
}

// Reads more bytes into `into` (at most its size); 0 only at the end.
using Fill = size_t (*)(void* context, std::span<char> into);

// The bytes not yet counted, [p, end), refilled from the source into a
// buffer, or all in memory from the start. Also the byte source the reading
// rule reads one item from, across refills.
class Bytes {
 public:
  explicit Bytes(std::string_view all) : p(all.data()), end(all.data() + all.size()) {}
  Bytes(std::span<char> buffer, Fill fill, void* context)
      : p(buffer.data()), end(buffer.data()), buffer_(buffer), fill_(fill), context_(context) {}

  size_t Available() const { return static_cast<size_t>(end - p); }

  // True when `want` bytes are in view; false when fewer remain in the file.
  bool Ensure(size_t want) {
    if (Available() >= want) return true;
    if (ended_ || !fill_) return false;
    const size_t have = Available();
    std::memmove(buffer_.data(), p, have);
    p = buffer_.data();
    end = p + have;
    while (Available() < want) {
      const size_t n = fill_(context_, {const_cast<char*>(end), buffer_.size() - Available()});
      if (n == 0) {
        ended_ = true;
        return false;
      }
      end += n;
    }
    return true;
  }

  std::optional<uint8_t> Peek() {
    if (p == end && !Ensure(1)) return std::nullopt;
    return static_cast<uint8_t>(*p);
  }
  std::optional<uint8_t> Get() {
    auto c = Peek();
    if (c) ++p;
    return c;
  }

  const char* p;
  const char* end;

 private:
  std::span<char> buffer_;
  Fill fill_ = nullptr;
  void* context_ = nullptr;
  bool ended_ = false;
};

ItemTally Count(Bytes& in) {
  ItemTally tally;
  for (;;) {
    // The lines the program writes, a whole line at a time.
    while (in.Available() >= kWindow) {
      size_t textLength = 0;
      const size_t used = QuotedLine(in.p, textLength);
      if (used == 0) break;
      const int64_t k = textLength >= 14 ? KField(in.p + 11) : -1;
      tally.kTotal += k >= 0 ? k : KValue({in.p + 1, textLength});
      ++tally.items;
      in.p += used;
    }
    if (in.Available() < kWindow && in.Ensure(kWindow)) continue;
    // Anything else, and the file's last few bytes: one item the reading
    // rule's own way, wherever it ends.
    if (!in.Peek()) return tally;
    tally.kTotal += KValue(ReadItemFrom(in));
    ++tally.items;
  }
}

}  // namespace

ItemTally CountItems(std::string_view bytes) {
  Bytes in(bytes);
  return Count(in);
}

ItemTally CountItems(CatalogueFiles& files, int handle) {
  struct Source {
    dos::Dos& dos;
    int handle;
  } source{files.Dos(), handle};
  auto buffer = std::make_unique_for_overwrite<char[]>(kFileBuffer);
  Bytes in({buffer.get(), kFileBuffer},
           [](void* context, std::span<char> into) {
             auto* s = static_cast<Source*>(context);
             return s->dos.Read(s->handle, into);
           },
           &source);
  return Count(in);
}

ItemTally CountItemsInPieces(std::string_view bytes, size_t piece, size_t bufferSize) {
  struct Source {
    std::string_view rest;
    size_t piece;
  } source{bytes, std::max<size_t>(piece, 1)};
  auto buffer = std::make_unique_for_overwrite<char[]>(std::max(bufferSize, 2 * kWindow));
  Bytes in({buffer.get(), std::max(bufferSize, 2 * kWindow)},
           [](void* context, std::span<char> into) {
             auto* s = static_cast<Source*>(context);
             const size_t n = std::min({s->piece, into.size(), s->rest.size()});
             std::memcpy(into.data(), s->rest.data(), n);
             s->rest.remove_prefix(n);
             return n;
           },
           &source);
  return Count(in);
}

ItemTally CountItemsOneByOne(std::string_view bytes) {
  ItemTally tally;
  TextSource in(bytes);
  while (!in.AtEnd()) {
    tally.kTotal += KValue(ReadItemFrom(in));
    ++tally.items;
  }
  return tally;
}

}  // namespace catalogue
