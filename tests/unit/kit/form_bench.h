/*
 * A test bench holding a fake clock, a recording backend and a kit, plus a name-to-bytes map that
 * the kit reads files from through SetFileSource. The constructor starts the kit, then forms,
 * options and the mouse. Helpers read the video, and Events drains KitEvent until the scripted
 * input runs out.
 */
#pragma once
// The kit on the headless backend with files held in memory, for the menu,
// form and help tests.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "resources/writer.h"
#include "support/screen.h"

namespace kittest {

struct Bench {
  kit::FakeClock clock;
  testsupport::RecordingBackend backend{clock};
  kit::Kit kit{backend, clock};
  // The file source searches this map on each call, so files added after construction are still
  // found.
  std::map<std::string, std::vector<uint8_t>> files;

  Bench() {
    kit.SetFileSource([this](std::string_view name) -> std::optional<std::vector<uint8_t>> {
      const auto found = files.find(std::string(name));
      if (found == files.end()) return std::nullopt;
      return found->second;
    });
    kit.KitStart();
    kit.KitStartForms();
    kit.KitSetOptions(1, 1, 1);
    kit.KitMouseStart();
  }

  const kit::VideoMemory& Video() const { return kit.Video(); }
  kit::Cell At(int row, int column) const { return kit.Video().At(row, column); }
  std::string Text(int row, int column, int length) const {
    return testsupport::TextAt(kit.Video(), row, column, length);
  }

  // Events of KitEvent(0) until the script runs dry.
  std::vector<int> Events() {
    std::vector<int> events;
    try {
      for (;;) {
        const int e = kit.KitEvent(0);
        // Idle and none events are left out, so the list holds only events that carry meaning.
        if (e != kit::kEvIdle && e != kit::kEvNone) events.push_back(e);
      }
    } catch (const kit::ScriptExhausted&) {
    }
    return events;
  }
};

// Collects one row's cells from column to column + length - 1.
inline std::vector<kit::Cell> Cells(const kit::VideoMemory& video, int row, int column, int length) {
  std::vector<kit::Cell> cells;
  for (int c = column; c < column + length; ++c) cells.push_back(video.At(row, c));
  return cells;
}

}  // namespace kittest
