/*
 * Holds the fixed facts the program relies on and asserts at compile time that the shared number
 * constants keep their expected values. ScreenNeeds, FormNeeds and MainMenuNeed each build their
 * table once, in a function-local static on first call, and return it by reference, so a caller
 * may keep the reference. The project checks compare every loaded screen, form and main menu
 * against these tables.
 */
#include "tools/pictdexrc/requirements.h"

#include "resources/contract.h"

namespace pictdexrc {

// Resource files made for the program before res/ had names number these
// items so, and the program reads such files too: a number changed in res/
// stops the build here, naming the item, instead of leaving a blank screen.
static_assert(res::Topic::ReadVolume == 2, "screen ReadVolume must stay topic 2");
static_assert(res::Topic::DefaultDrive == 4, "screen DefaultDrive must stay topic 4");
static_assert(res::Topic::ListCatalogue == 6, "screen ListCatalogue must stay topic 6");
static_assert(res::Topic::PrintCatalogue == 8, "screen PrintCatalogue must stay topic 8");
static_assert(res::Topic::DeleteVolume == 10, "screen DeleteVolume must stay topic 10");
static_assert(res::Topic::EditSettings == 12, "screen EditSettings must stay topic 12");
// The form numbers are asserted together, so a failure here names the group rather than a single
// form.
static_assert(res::Form::ReadVolume == 1 && res::Form::DefaultDrive == 2 && res::Form::ListCatalogue == 3 &&
                  res::Form::PrintCatalogue == 4 && res::Form::DeleteVolume == 5 && res::Form::EditSettings == 6,
              "forms 1 to 6 must keep their numbers");
// The menu codes below are the menu number times 100 plus the item number, the same rule
// MainMenuNeed uses to recover item numbers.
static_assert(res::Menu::Main == 11, "the main menu is menu 11");
static_assert(res::MenuCode::ReadVolume == 1101, "main menu item ReadVolume must stay item 1");
static_assert(res::MenuCode::DeleteVolume == 1103, "main menu item DeleteVolume must stay item 3");
static_assert(res::MenuCode::ListCatalogue == 1105, "main menu item ListCatalogue must stay item 5");
static_assert(res::MenuCode::PrintCatalogue == 1107, "main menu item PrintCatalogue must stay item 7");
static_assert(res::MenuCode::EditSettings == 1109, "main menu item EditSettings must stay item 9");
static_assert(res::MenuCode::Quit == 1111, "main menu item Quit must stay item 11");
// Field numbers are 1-based positions in a form's field list; CheckForms reads need field n as
// fields[n - 1].
static_assert(res::Field::ReadVolume::ReadDisk == 1, "field ReadVolume::ReadDisk must stay field 1");
static_assert(res::Field::ReadVolume::ChangeDrive == 2, "field ReadVolume::ChangeDrive must stay field 2");
static_assert(res::Field::ReadVolume::Back == 3, "field ReadVolume::Back must stay field 3");
static_assert(res::Field::DefaultDrive::Drive == 1, "field DefaultDrive::Drive must stay field 1");
static_assert(res::Field::ListCatalogue::WholeCatalogue == 1, "field ListCatalogue::WholeCatalogue must stay field 1");
static_assert(res::Field::ListCatalogue::Volumes == 2, "field ListCatalogue::Volumes must stay field 2");
static_assert(res::Field::ListCatalogue::Back == 3, "field ListCatalogue::Back must stay field 3");
// Print is field 4 of its form, although the form's need lists no other field.
static_assert(res::Field::PrintCatalogue::Print == 4, "field PrintCatalogue::Print must stay field 4");
static_assert(res::Field::DeleteVolume::VolumeName == 1, "field DeleteVolume::VolumeName must stay field 1");
static_assert(res::Field::DeleteVolume::Delete == 2, "field DeleteVolume::Delete must stay field 2");
static_assert(res::Field::DeleteVolume::NextPage == 3, "field DeleteVolume::NextPage must stay field 3");
static_assert(res::Field::DeleteVolume::Back == 4, "field DeleteVolume::Back must stay field 4");
static_assert(res::Field::EditSettings::Drive == 1, "field EditSettings::Drive must stay field 1");
static_assert(res::Field::EditSettings::PrinterCode1 == 2, "field EditSettings::PrinterCode1 must stay field 2");
static_assert(res::Field::EditSettings::PrinterCode2 == 3, "field EditSettings::PrinterCode2 must stay field 3");
static_assert(res::Field::EditSettings::PrinterCode3 == 4, "field EditSettings::PrinterCode3 must stay field 4");
static_assert(res::Field::EditSettings::Pattern == 5, "field EditSettings::Pattern must stay field 5");
// Fields 6 to 11 of EditSettings have no name here; only the positions asserted are fixed.
static_assert(res::Field::EditSettings::Save == 12, "field EditSettings::Save must stay field 12");
static_assert(res::Field::EditSettings::Cancel == 13, "field EditSettings::Cancel must stay field 13");

// Each entry gives the topic, the minimum interior rows and columns, then areas as what, row,
// column, rows and columns. Every area ends within its minimum size, and CheckScreens relies on
// that when it indexes chars. The file area, for example, ends at row 8 + 11 - 1 = 18 and column 6
// + 67 - 1 = 72, exactly ReadVolume's 18 x 72.
const std::vector<ScreenNeed>& ScreenNeeds() {
  using namespace res::Topic;
  static const std::vector<ScreenNeed> needs = {
      {ReadVolume, 18, 72,
       {{"the default-drive line", 5, 6, 1, 43},
        {"the message area", 2, 50, 5, 22},
        {"the file area", 8, 6, 11, 67}}},
      {DefaultDrive, 1, 22, {}},
      {ListCatalogue, 17, 61, {{"the list area", 2, 3, 16, 59}}},
      {PrintCatalogue, 3, 25, {{"the print notice", 3, 5, 1, 21}}},
      {DeleteVolume, 15, 73, {{"the volume list area", 2, 3, 14, 71}}},
      {EditSettings, 8, 12, {{"the file type", 8, 10, 1, 3}}},
  };
  return needs;
}

// Each entry gives the form, its screen topic and its record size, then fields as field number,
// kind, entry width, offset and size; -1 means any offset or size.
const std::vector<FormNeed>& FormNeeds() {
  using enum Need;
  namespace form = res::Form;
  namespace topic = res::Topic;
  namespace record = res::Record;
  namespace field = res::Field;
  // Offsets lay the values end to end: DeleteVolume's name fills bytes 0 to 11 and its buttons
  // share offset 12, for 14 bytes. EditSettings runs 0 + 30, 30 + 11, 41 + 11, 52 + 11 and 63 + 2,
  // so Save and Cancel share offset 65 in a 67-byte record.
  static const std::vector<FormNeed> needs = {
      {form::ReadVolume, topic::ReadVolume, 2,
       {{field::ReadVolume::ReadDisk, kButton, 0, 0, 2},
        {field::ReadVolume::ChangeDrive, kButton, 0, 0, 2},
        {field::ReadVolume::Back, kButton, 0, 0, 2}}},
      {form::DefaultDrive, topic::DefaultDrive, 22, {{field::DefaultDrive::Drive, kEntry, 22, 0, 22}}},
      {form::ListCatalogue, topic::ListCatalogue, 2,
       {{field::ListCatalogue::WholeCatalogue, kButton, 0, 0, 2},
        {field::ListCatalogue::Volumes, kButton, 0, 0, 2},
        {field::ListCatalogue::Back, kButton, 0, 0, 2}}},
      {form::PrintCatalogue, topic::PrintCatalogue, 2, {{field::PrintCatalogue::Print, kButton, 0, -1, -1}}},
      {form::DeleteVolume, topic::DeleteVolume, 14,
       {{field::DeleteVolume::VolumeName, kEntry, 12, 0, 12},
        {field::DeleteVolume::Delete, kButton, 0, 12, 2},
        {field::DeleteVolume::NextPage, kButton, 0, 12, 2},
        {field::DeleteVolume::Back, kButton, 0, 12, 2}}},
      {form::EditSettings, topic::EditSettings, 67,
       {{field::EditSettings::Drive, kEntry, 30, 0, 30},
        {field::EditSettings::PrinterCode1, kEntry, 11, 30, 11},
        {field::EditSettings::PrinterCode2, kEntry, 11, 41, 11},
        {field::EditSettings::PrinterCode3, kEntry, 11, 52, 11},
        {field::EditSettings::Pattern, kButton, 0, 63, 2},
        {field::EditSettings::Save, kButton, 0, 65, 2},
        {field::EditSettings::Cancel, kButton, 0, 65, 2}}},
  };
  // The table above spells the record sizes as literals, so this ties them to res::Record, and
  // both must change together.
  static_assert(record::ReadVolume == 2 && record::DefaultDrive == 22 && record::ListCatalogue == 2 &&
                    record::PrintCatalogue == 2 && record::DeleteVolume == 14 && record::EditSettings == 67,
                "the form records keep the sizes the program gives them");
  return needs;
}

// Gives resource 1, the needed items and pop-up top row 9. CheckMenus turns row 9 into a limit of
// 14 items.
const MenuNeed& MainMenuNeed() {
  namespace code = res::MenuCode;
  // 11 * 100 = 1100, so Quit's code 1111 becomes item 11 and ReadVolume's 1101 becomes item 1.
  constexpr int kItemOf = res::Menu::Main * 100;
  static const MenuNeed need = {1,
                                {code::ReadVolume - kItemOf, code::DeleteVolume - kItemOf,
                                 code::ListCatalogue - kItemOf, code::PrintCatalogue - kItemOf,
                                 code::EditSettings - kItemOf, code::Quit - kItemOf},
                                9};
  return need;
}

}  // namespace pictdexrc
