#pragma once
// Reading the kit's video memory in tests.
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

// Keeps every screen the kit presented, in order.
class RecordingBackend : public kit::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Present(const kit::VideoMemory& video, const kit::CursorState& cursor) override {
    frames.push_back(video);
    HeadlessBackend::Present(video, cursor);
  }
  // The first presented screen showing `text`.
  const kit::VideoMemory* FirstWith(const std::string& text) const {
    for (const auto& frame : frames)
      if (Find(frame, text)) return &frame;
    return nullptr;
  }
  std::vector<kit::VideoMemory> frames;
};

}  // namespace testsupport
