#include "tools/pictdexrc/requirements.h"

namespace pictdexrc {

const std::vector<ScreenNeed>& ScreenNeeds() {
  static const std::vector<ScreenNeed> needs = {
      {2, 18, 72,
       {{"the default-drive line", 5, 6, 1, 43},
        {"the message area", 2, 50, 5, 22},
        {"the file area", 8, 6, 11, 67}}},
      {4, 1, 22, {}},
      {6, 17, 61, {{"the list area", 2, 3, 16, 59}}},
      {8, 3, 25, {{"the print notice", 3, 5, 1, 21}}},
      {10, 15, 73, {{"the volume list area", 2, 3, 14, 71}}},
      {12, 8, 12, {{"the file type", 8, 10, 1, 3}}},
  };
  return needs;
}

const std::vector<FormNeed>& FormNeeds() {
  using enum Need;
  static const std::vector<FormNeed> needs = {
      {1, 2, 2, {{1, kButton, 0, 0, 2}, {2, kButton, 0, 0, 2}, {3, kButton, 0, 0, 2}}},
      {2, 4, 22, {{1, kEntry, 22, 0, 22}}},
      {3, 6, 2, {{1, kButton, 0, 0, 2}, {2, kButton, 0, 0, 2}, {3, kButton, 0, 0, 2}}},
      {4, 8, 2, {{4, kButton, 0, -1, -1}}},
      {5, 10, 14, {{1, kEntry, 12, 0, 12}, {2, kButton, 0, 12, 2}, {3, kButton, 0, 12, 2}, {4, kButton, 0, 12, 2}}},
      {6, 12, 67,
       {{1, kEntry, 30, 0, 30},
        {2, kEntry, 11, 30, 11},
        {3, kEntry, 11, 41, 11},
        {4, kEntry, 11, 52, 11},
        {5, kButton, 0, 63, 2},
        {12, kButton, 0, 65, 2},
        {13, kButton, 0, 65, 2}}},
  };
  return needs;
}

const MenuNeed& MainMenuNeed() {
  static const MenuNeed need = {1, {1, 3, 5, 7, 9, 11}, 9};
  return need;
}

}  // namespace pictdexrc
