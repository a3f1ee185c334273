#pragma once
// Reading the kit's video memory in tests: single texts, whole screens as
// text art, and a backend that keeps what was presented.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/video.h"

namespace testsupport {

// The text of one screen row from `column` on, `length` characters (code page 437 bytes).
inline std::string TextAt(const kit::VideoMemory& video, int row, int column, int length) {
  return video.RowText(row).substr(column - 1, length);
}

// Where `text` first stands on the screen, row and column from 1.
inline std::optional<std::pair<int, int>> Find(const kit::VideoMemory& video,
                                               const std::string& text) {
  for (int row = 1; row <= kit::kScreenRows; ++row) {
    auto at = video.RowText(row).find(text);
    if (at != std::string::npos) return std::pair{row, static_cast<int>(at) + 1};
  }
  return std::nullopt;
}

inline bool Same(const kit::VideoMemory& a, const kit::VideoMemory& b) {
  for (int row = 1; row <= kit::kScreenRows; ++row)
    for (int column = 1; column <= kit::kScreenColumns; ++column)
      if (!(a.At(row, column) == b.At(row, column))) return false;
  return true;
}

// A rectangle of the screen, rows and columns from 1; the whole screen by default.
struct Area {
  int top = 1, left = 1, rows = kit::kScreenRows, columns = kit::kScreenColumns;
};

// An area as text art, the way res/screens/*.txt draws a window: one line a
// row, each cell its code page 437 glyph in UTF-8, trailing blanks dropped,
// every line ended by "\n". Compared with EXPECT_EQ, a mismatch prints as a
// line diff.
inline std::string ScreenText(const kit::VideoMemory& video, Area area = {}) {
  std::string text;
  for (int r = area.top; r < area.top + area.rows; ++r) {
    std::string line;
    for (int c = area.left; c < area.left + area.columns; ++c)
      line += kit::Cp437ToUtf8(std::string(1, static_cast<char>(video.At(r, c).ch)));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

// The colours of an area as a map like res/screens/*.colours: one letter a
// cell, chosen by `legend` (letter -> attribute byte); a colour missing from
// the legend shows as "?". Lines keep their full width.
inline std::string ScreenColours(const kit::VideoMemory& video, const std::map<char, int>& legend,
                                 Area area = {}) {
  std::map<int, char> letters;
  for (const auto& [letter, attr] : legend) letters.emplace(attr & 0xFF, letter);
  std::string text;
  for (int r = area.top; r < area.top + area.rows; ++r) {
    for (int c = area.left; c < area.left + area.columns; ++c) {
      const auto it = letters.find(video.At(r, c).attr);
      text += it == letters.end() ? '?' : it->second;
    }
    text += "\n";
  }
  return text;
}

// Text art written in a test: lines joined with "\n" after each, so a table
// of rows reads like the screen.
inline std::string Art(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\n";
  }
  return text;
}

// Keeps every screen the kit presented, in order; `last` is what the user
// saw while the kit waited.
class RecordingBackend : public kit::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Present(const kit::VideoMemory& video, const kit::CursorState& cursor) override {
    frames.push_back(video);
    last = video;
    HeadlessBackend::Present(video, cursor);
  }
  // The first presented screen showing `text`.
  const kit::VideoMemory* FirstWith(const std::string& text) const {
    for (const auto& frame : frames)
      if (Find(frame, text)) return &frame;
    return nullptr;
  }
  std::vector<kit::VideoMemory> frames;
  kit::VideoMemory last;
};

}  // namespace testsupport
