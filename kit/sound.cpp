// Sound: the console bell, the tone (a terminal can only ring its bell) and
// music strings, of which the program plays only rests.
#include <cctype>
#include <cmath>
#include <cstring>
#include <algorithm>

#include "kit/kit.h"

namespace kit {

namespace {

// Reads the number at `i` (if any), moving past it.
int Number(std::string_view s, size_t& i, int fallback) {
  if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return fallback;
  int value = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && value < 10000) {
    value = value * 10 + (s[i++] - '0');
  }
  return value;
}

}  // namespace

// What the sound goes with is on the terminal before it sounds.
void Kit::Beep() {
  Present();
  backend_.Beep();
}

void Kit::Tone(int /*hertz*/, int milliseconds) {
  Present();
  backend_.Beep();
  if (milliseconds > 0) clock_.Sleep(milliseconds);
}

// The music language's timing: tempo T (quarter notes a minute, default 120),
// default length L, notes A-G and N, rests P (or R), each with an optional
// length and dots. Notes cannot sound here and are timed as rests; the whole
// string is one sleep so that rounding does not add up.
void Kit::PlayMusic(std::string_view music) {
  int tempo = 120, length = 4;
  double seconds = 0;
  size_t i = 0;
  const auto duration = [&](int n) {
    double d = 240.0 / tempo / std::max(n, 1);
    double dot = d / 2;
    while (i < music.size() && music[i] == '.') {
      d += dot;
      dot /= 2;
      ++i;
    }
    return d;
  };
  while (i < music.size()) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(music[i++])));
    switch (c) {
      case 'T': tempo = std::clamp(Number(music, i, 120), 32, 255); break;
      case 'L': length = std::clamp(Number(music, i, 4), 1, 64); break;
      case 'P': case 'R': seconds += duration(std::clamp(Number(music, i, length), 1, 64)); break;
      case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G':
        if (i < music.size() && (music[i] == '#' || music[i] == '+' || music[i] == '-')) ++i;
        seconds += duration(std::clamp(Number(music, i, length), 1, 64));
        break;
      case 'N':
        Number(music, i, 0);
        seconds += duration(length);
        break;
      case 'O': Number(music, i, 4); break;
      case 'M':   // MF, MB, MN, ML, MS: how to play, not how long
        if (i < music.size() && std::strchr("FBNLSfbnls", music[i]) != nullptr) ++i;
        break;
      default: break;   // octave shifts, styles and blanks take no time
    }
  }
  const int ms = static_cast<int>(std::lround(seconds * 1000));
  if (ms > 0) clock_.Sleep(ms);
}

}  // namespace kit
