/*
 * Builds the text of a header that gives res/'s screen topics, forms, record sizes, menus, menu
 * item codes and form fields as inline constexpr ints. Each Scope collects one namespace's
 * constants in insertion order and records a name repeated within it as a fault in the shared
 * list. ContractHeader fills the scopes from the loaded sources and joins them, nesting every
 * form's field scope inside namespace Field.
 */
#include "tools/pictdexrc/contract.h"

#include <set>

namespace pictdexrc {
namespace {

// One namespace of the header: its names in the order given, each once.
class Scope {
 public:
  Scope(std::string name, std::string comment, Faults& faults)
      : name_(std::move(name)), comment_(std::move(comment)), faults_(faults) {}

  // False for a name given before, which is a fault.
  bool Add(const std::string& name, int value, const Origin& where) {
    // An unnamed resource gets no constant and is not a fault.
    if (name.empty()) return true;
    if (!seen_.insert(name).second) {
      faults_.push_back({where, "name \"" + name + "\" given twice in " + name_});
      return false;
    }
    body_ += "inline constexpr int " + name + " = " + std::to_string(value) + ";\n";
    return true;
  }

  std::string Text() const {
    return "// " + comment_ + "\nnamespace " + name_ + " {\n" + body_ + "}  // namespace " + name_ + "\n";
  }

 private:
  std::string name_, comment_, body_;
  std::set<std::string> seen_;
  Faults& faults_;
};

}  // namespace

std::string ContractHeader(const MenuFile& menus, const std::map<int, FormSource>& forms,
                           const std::vector<ScreenSource>& screens, Faults& faults) {
  Scope topics("Topic", "Screens of PICTDEX.HLP: the topic that KitHelpScreen opens as a command's window.",
               faults);
  for (const ScreenSource& s : screens) topics.Add(s.name, s.number, s.where);

  Scope formNumbers("Form", "Forms of PICTDEX.API, loaded by KitLoadForm.", faults);
  Scope records("Record", "Bytes of each form's record, which the program gives the form.", faults);
  std::string fields;
  for (const auto& [number, form] : forms) {
    // A form with no name, or with a name already used, gets no record size and no field scope.
    if (form.name.empty() || !formNumbers.Add(form.name, number, form.where)) continue;
    records.Add(form.name, form.recordSize, form.where);
    Scope scope(form.name, "Fields of form " + form.name + ", by number.", faults);
    // fieldNames, form.fields and fieldOrigins are indexed in step.
    for (size_t i = 0; i < form.fieldNames.size(); ++i)
      scope.Add(form.fieldNames[i], form.form.fields[i].fieldNumber, form.fieldOrigins[i]);
    fields += scope.Text();
  }

  Scope menuNumbers("Menu", "Menus as the program loads them: the menu number KitLoadMenu is given.", faults);
  Scope codes("MenuCode", "Codes of menu items as KitEvent(14) gives them: menu number x 100 + item.", faults);
  for (const auto& [resource, menu] : menus.menus) {
    // Menus with loadedAs 0 get no names at all.
    if (menu.loadedAs == 0) continue;
    menuNumbers.Add(menu.name, menu.loadedAs, menu.where);
    for (size_t i = 0; i < menu.itemNames.size(); ++i)
      codes.Add(menu.itemNames[i], menu.loadedAs * 100 + static_cast<int>(i), menu.itemOrigins[i]);
  }

  return "#pragma once\n"
         "// Made by pictdexrc-contract from res/ at every build: change res/, not this file.\n\n"
         "namespace res {\n\n" +
         topics.Text() + "\n" + formNumbers.Text() + "\n" + records.Text() + "\n" + menuNumbers.Text() + "\n" +
         codes.Text() + "\nnamespace Field {\n\n" + fields + "\n}  // namespace Field\n\n}  // namespace res\n";
}

}  // namespace pictdexrc
