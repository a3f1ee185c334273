#pragma once
// What the program needs of its resource and help files: the main menu's
// codes, the forms' field numbers and record layouts, and the screens' sizes
// and the areas the program writes into. The program reads no other item or
// field, so these are the facts a change to res/ must keep.
#include <vector>

namespace pictdexrc {

struct Area {
  const char* what;
  int row, column, rows, columns;      // inside the window, from 1
};

struct ScreenNeed {
  int topic;
  int minRows, minColumns;             // inside the frame
  std::vector<Area> areas;             // kept free of fixed text and of fields
};

enum class Need { kEntry, kButton };

struct FieldNeed {
  int field;
  Need kind;
  int width;                           // entry fields: characters; buttons: 0
  int offset, size;                    // in the form record; -1: any
};

struct FormNeed {
  int form;
  int screen;                          // the screen topic it is loaded into
  int recordSize;                      // bytes the program gives the form record
  std::vector<FieldNeed> fields;
};

struct MenuNeed {
  int resource;                        // loaded as menu 11
  std::vector<int> items;              // items that must be choosable (codes 11xx)
  int popupRow;                        // the program pops it up with its top here
};

const std::vector<ScreenNeed>& ScreenNeeds();
const std::vector<FormNeed>& FormNeeds();
const MenuNeed& MainMenuNeed();
constexpr int kMenuSettingsResource = 1;
constexpr int kIndexTopic = 0;         // shown for a topic number the file lacks

}  // namespace pictdexrc
