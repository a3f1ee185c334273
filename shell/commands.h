#pragma once
// The five commands of the main menu. Each takes over the screen (the main
// screen is closed first) and returns when its screen has been left.
#include <functional>

#include "context/context.h"

namespace shell {

using Command = std::function<void(context::Context&)>;

struct Commands {
  Command ReadVolumeScreen = [](context::Context&) {};
  Command DeleteVolume = [](context::Context&) {};
  Command ListCatalogue = [](context::Context&) {};
  Command PrintCatalogue = [](context::Context&) {};
  Command EditSettings = [](context::Context&) {};
};

}  // namespace shell
