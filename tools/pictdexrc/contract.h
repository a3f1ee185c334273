#pragma once
// The contract between the program and res/: every screen topic, form, form
// field and menu item that res/ names, as named constants in a C++ header.
// The program uses the names, never the numbers, so res/ alone says them;
// the requirements pin the numbers existing resource files use.
#include <map>
#include <string>
#include <vector>

#include "tools/pictdexrc/fault.h"
#include "tools/pictdexrc/form_source.h"
#include "tools/pictdexrc/menu_source.h"
#include "tools/pictdexrc/screen_source.h"

namespace pictdexrc {

// The header's text. A name given twice in one scope is a fault.
std::string ContractHeader(const MenuFile& menus, const std::map<int, FormSource>& forms,
                           const std::vector<ScreenSource>& screens, Faults& faults);

}  // namespace pictdexrc
