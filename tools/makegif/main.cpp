// makegif: writes a GIF picture of about a given size in bytes, for the demo
// disks. The picture is a pattern of colour bands that `seed` varies; its
// LZW data uses literal codes only, with a clear code before the table would
// grow, so every decoder reads it and its size is known in advance.
//
//   makegif FILE BYTES [SEED]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Bits {
 public:
  explicit Bits(std::vector<uint8_t>& out) : out_(out) {}
  void Put(unsigned code, int width) {
    acc_ |= static_cast<uint32_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      out_.push_back(static_cast<uint8_t>(acc_));
      acc_ >>= 8;
      count_ -= 8;
    }
  }
  void Flush() {
    if (count_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
    acc_ = 0;
    count_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint32_t acc_ = 0;
  int count_ = 0;
};

void Word(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

struct Shape {
  int colourBits;  // 4: 16 colours, 8: 256
  int width, height;
};

// Bytes of the LZW data per pixel: one code of colourBits + 1 per pixel,
// and a clear code every run of literals.
double BytesPerPixel(int colourBits) {
  const int run = (1 << colourBits) - 3;
  return (colourBits + 1) / 8.0 * (run + 1) / run * 256.0 / 255.0;
}

Shape ShapeFor(long bytes) {
  // Small pictures spend fewer bytes on their palette.
  const int bits = bytes < 20000 ? 4 : 8;
  const long fixed = 13 + 3 * (1L << bits) + 10 + 2 + 1;
  const double pixels = std::max(16.0, (bytes - fixed) / BytesPerPixel(bits));
  const int width = std::max(4, static_cast<int>(std::sqrt(pixels * 4 / 3)));
  const int height = std::max(4, static_cast<int>(pixels / width));
  return {bits, width, height};
}

std::vector<uint8_t> MakeGif(const Shape& shape, unsigned seed) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '7', 'a'};
  const int colours = 1 << shape.colourBits;
  Word(out, shape.width);
  Word(out, shape.height);
  out.push_back(static_cast<uint8_t>(0x80 | ((shape.colourBits - 1) << 4) | (shape.colourBits - 1)));
  out.push_back(0);  // background colour
  out.push_back(0);  // square pixels
  for (int i = 0; i < colours; ++i) {
    const double t = static_cast<double>(i) / colours * 6.283185307;
    out.push_back(static_cast<uint8_t>(127 + 127 * std::sin(t + seed)));
    out.push_back(static_cast<uint8_t>(127 + 127 * std::sin(t + seed * 2 + 2.1)));
    out.push_back(static_cast<uint8_t>(127 + 127 * std::sin(t + seed * 3 + 4.2)));
  }
  out.push_back(',');
  Word(out, 0);
  Word(out, 0);
  Word(out, shape.width);
  Word(out, shape.height);
  out.push_back(0);  // no local colour table, not interlaced

  const int minCode = shape.colourBits;  // at least 2, as GIF asks
  const unsigned clear = 1u << minCode, end = clear + 1;
  const int width = minCode + 1;
  const int run = (1 << minCode) - 3;  // literals before the table would widen the codes
  std::vector<uint8_t> data;
  Bits bits(data);
  int literals = run;
  const double fx = 0.05 + (seed % 7) * 0.01, fy = 0.07 + (seed % 5) * 0.013;
  for (int y = 0; y < shape.height; ++y)
    for (int x = 0; x < shape.width; ++x) {
      if (literals == run) {
        bits.Put(clear, width);
        literals = 0;
      }
      const double v = std::sin(x * fx) + std::sin(y * fy) + std::sin((x + y) * fx * 0.5 + seed);
      bits.Put(static_cast<unsigned>((v + 3) / 6 * colours) % colours, width);
      ++literals;
    }
  bits.Put(end, width);
  bits.Flush();

  out.push_back(static_cast<uint8_t>(minCode));
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
  }
  out.push_back(0);    // end of the image data
  out.push_back(';');  // trailer
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: makegif FILE BYTES [SEED]\n");
    return 2;
  }
  char* rest = nullptr;
  const long bytes = std::strtol(argv[2], &rest, 10);
  if (*rest != '\0' || bytes < 1 || bytes > 50'000'000) {
    std::fprintf(stderr, "makegif: BYTES must be a number from 1 to 50000000\n");
    return 2;
  }
  const unsigned seed = argc == 4 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1;
  const std::vector<uint8_t> gif = MakeGif(ShapeFor(bytes), seed);
  std::ofstream file(argv[1], std::ios::binary);
  file.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "makegif: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
