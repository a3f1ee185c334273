#pragma once
// All of res/ read together and checked against itself and against what the
// program needs: the contents of PICTDEX.API and PICTDEX.HLP.
#include <filesystem>
#include <map>

#include "resources/writer.h"
#include "tools/pictdexrc/form_source.h"
#include "tools/pictdexrc/help_source.h"
#include "tools/pictdexrc/menu_source.h"
#include "tools/pictdexrc/screen_source.h"

namespace pictdexrc {

struct Project {
  std::filesystem::path resDir;
  MenuFile menus;
  std::map<int, FormSource> forms;
  std::map<int, ScreenSource> screens;
  std::map<int, HelpSource> help;
  Faults faults;                       // empty when the sources are sound

  resources::ApiContents Api() const;
  std::map<int, resources::Topic> Topics() const;
};

// Reads res/menus.toml, res/forms.toml, res/screens/*.toml and res/help/*.toml.
// A source that cannot be parsed gives one fault; otherwise every check runs
// and adds what it finds.
Project LoadProject(const std::filesystem::path& resDir);

// The output file names inside the build folder.
constexpr const char* kApiFileName = "PICTDEX.API";
constexpr const char* kHelpFileName = "PICTDEX.HLP";

}  // namespace pictdexrc
