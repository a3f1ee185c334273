#pragma once
// res/menus.toml: the menu settings records (section 5) and the menus
// (section 3) of the resource file.
#include <filesystem>
#include <map>

#include "resources/model.h"
#include "tools/pictdexrc/fault.h"

namespace pictdexrc {

struct MenuItemSource {
  resources::MenuItem item;
  std::string name;
  Origin where;
};

struct MenuSource {
  resources::Menu menu;
  std::string name;                  // the program's name for it, empty: none
  int loadedAs = 0;                  // the menu number the program loads it as, 0: not said
  std::vector<std::string> itemNames;   // by item number, empty: none
  std::vector<Origin> itemOrigins;   // by item number, 0 first
  Origin where;
};

struct MenuFile {
  std::map<int, resources::MenuSettings> settings;
  std::map<int, MenuSource> menus;
};

MenuFile LoadMenuFile(const std::filesystem::path& path);

// The kind names of the source and their codes; nullopt for an unknown name.
std::optional<uint8_t> MenuItemKindCode(std::string_view name);
std::string MenuItemKindName(uint8_t kind);

}  // namespace pictdexrc
