#pragma once
// The five commands of the main menu. Each takes over the screen (the main
// screen is closed first) and returns when its screen has been left.
#include <functional>

namespace shell {

struct Commands {
  std::function<void()> ReadVolumeScreen = [] {};
  std::function<void()> DeleteVolume = [] {};
  std::function<void()> ListCatalogue = [] {};
  std::function<void()> PrintCatalogue = [] {};
  std::function<void()> EditSettings = [] {};
};

}  // namespace shell
