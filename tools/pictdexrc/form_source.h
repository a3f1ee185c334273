#pragma once
// res/forms.toml: the forms (section 1 of the resource file), each laid over
// one screen of the help file, with the layout of its form record.
#include <filesystem>
#include <map>

#include "resources/model.h"
#include "tools/pictdexrc/fault.h"

namespace pictdexrc {

enum FieldKind : int16_t {
  kEntry = 1, kPush = 2, kCheck = 3, kOption = 4, kNone = 5, kVScroll = 6, kHScroll = 7,
  kBoxed = 8, kList = 9, kBar = 10,
};

struct FormSource {
  int number = 0;
  int screen = 0;                      // the help-file screen the form is laid over
  int recordSize = 0;                  // bytes of the form record
  std::string name;                    // the program's name for it, empty: none
  resources::Form form;
  std::vector<std::string> fieldNames; // by field number - 1, empty: none
  std::vector<Origin> fieldOrigins;    // by field number - 1
  Origin where;
};

std::map<int, FormSource> LoadFormFile(const std::filesystem::path& path);

// The checks of one form on its own: numbering, record layout, captions and
// hot keys. Faults are added to `faults`.
void CheckForm(const FormSource& form, Faults& faults);

// Buttons of every look, check boxes and option buttons: each keeps a 16-bit integer.
bool IsButton(int kind);
bool IsScrollBar(int kind);   // keeps a 16-bit integer, the thumb's place
bool IsTextType(int valueType);
int FieldHeight(const resources::FieldRecord& f);   // rows on screen
bool IsShown(const resources::FieldRecord& f);
std::string FieldKindName(int kind);

}  // namespace pictdexrc
