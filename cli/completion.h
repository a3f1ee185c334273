#pragma once
// Shell completion for bash, zsh and fish, written from the command line's
// own definition: a command or option added there is completed too.
#include <map>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

// What an option's or argument's value is completed from, beyond its name.
struct CompletionHints {
  std::map<std::string, std::vector<std::string>> choices;  // option name: its values
  // The placeholder (option_text) of values that name a catalogued volume:
  // completed from `pictdex volumes` in the folder -C names.
  std::string volumePlaceholder = "VOLUME";
  // The placeholders of values that are paths (a drive, folder, disk image
  // or device): completed from the files and folders where the shell stands.
  std::vector<std::string> pathPlaceholders = {"PATH", "DRIVE"};
  bool IsPath(const std::string& placeholder) const {
    for (const std::string& p : pathPlaceholders)
      if (p == placeholder) return true;
    return false;
  }
  std::string folderOption = "-C";
};

// The completion script for `shell` (bash, zsh or fish); empty for another.
std::string CompletionScript(const CLI::App& app, const CompletionHints& hints, const std::string& shell);

}  // namespace cli
