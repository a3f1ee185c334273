#pragma once
// A kit on the headless backend, with a screen full of distinct cells so that
// anything put back in the wrong place shows.
#include <gtest/gtest.h>

#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "support/screen.h"

namespace kit::testing {

inline std::vector<Cell> Cells(const VideoMemory& video) {
  std::vector<Cell> cells;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) cells.push_back(video.At(r, c));
  }
  return cells;
}

class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    kit.KitStart();
    kit.KitSetShadow(0x08, -1);
    kit.KitMouseStart();
  }

  // Every cell different from its neighbours in character and colour.
  void FillPattern() {
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        kit.KitFillRect(r, c, 1, 1, (r * 3 + c) % 128, 'A' + (r * 7 + c) % 26);
      }
    }
  }

  FakeClock clock;
  testsupport::RecordingBackend backend{clock};
  Kit kit{backend, clock};
};

}  // namespace kit::testing
