#include "screens/edit_settings.h"

#include "catalogue/files.h"
#include "catalogue/folder_holds.h"
#include "catalogue/lines.h"
#include "catalogue/settings.h"
#include "catalogue/status.h"
#include "resources/contract.h"

namespace screens {
using context::kResourceFile;

namespace {

namespace field = res::Field::EditSettings;
constexpr const char* kPicturePattern = "*.GIF";

// The file type the pattern asks for ("GIF"), blinking yellow after "Type *.".
void ShowFileType(context::Context& ctx) {
  const std::string& pattern = ctx.state.settings.FilePattern;
  std::string type = pattern.size() > 3 ? pattern.substr(pattern.size() - 3) : pattern;
  // A shorter type leaves nothing of a longer one shown before.
  type.resize(3, ' ');
  ctx.kit.KitWindowPrint(8, 10, kit::KitColor(30, 1), type);
}

// A printer code field: codes of one byte each (0 to 255) between blanks;
// a code that could not be sent is refused as it is typed.
bool PrinterCodesFit(std::string_view value) {
  int code = -1;
  for (char c : value) {
    if (c == ' ') {
      code = -1;
    } else if (c >= '0' && c <= '9') {
      code = (code < 0 ? 0 : code * 10) + (c - '0');
      if (code > 255) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

void SaveSettings(context::Context& ctx) {
  context::Settings& settings = ctx.state.settings;
  settings.DefaultDrive = catalogue::WithoutTrailingBlanks(settings.record.Text(1));
  settings.FilePattern = catalogue::WithoutTrailingBlanks(settings.FilePattern);
  dos::Dos::Hold hold = catalogue::HoldForChange(ctx.dos);
  catalogue::WriteSettingsFile(ctx.dos, catalogue::SavedSettingsLines(settings));
  catalogue::CatalogueFiles files(ctx.dos);
  catalogue::ComputeStatus(catalogue::kSettingsOnly, files, ctx.state.status, settings);
}

void EditSettings(context::Context& ctx) {
  kit::Kit& kit = ctx.kit;
  context::Settings& settings = ctx.state.settings;

  kit.KitHelpScreen(res::Topic::EditSettings, ctx.state.HelpRequest);
  const int window = kit.CurrentWindow();
  kit.KitSetFormData(window, settings.record.Bytes());
  kit.KitLoadForm(kResourceFile, res::Form::EditSettings, window);
  for (int code : {field::PrinterCode1, field::PrinterCode2, field::PrinterCode3})
    kit.SetFieldValueRule(code, PrinterCodesFit);
  kit.KitShowForm();
  kit.KitMousePlace(7, 58);
  kit.KitMouseShow();
  kit.KitSetFocus(field::Drive);
  ShowFileType(ctx);
  kit.KitSetFieldState(field::Save, 0);
  kit.KitSetFieldState(field::Cancel, 0);

  for (bool leave = false; !leave;) {
    settings.record.SetInteger(5, 0);
    settings.record.SetInteger(6, 0);
    const context::Choice choice = context::WaitForChoice(ctx);
    if (choice.kind == context::Choice::Leave) break;
    if (choice.kind != context::Choice::Button) continue;
    switch (choice.value) {
      case field::Pattern:
        // In memory at once, kept even when the screen is left unsaved.
        settings.FilePattern = kPicturePattern;
        ShowFileType(ctx);
        kit.KitSetFieldState(field::Pattern, 1);
        kit.KitSetFocus(field::Save);
        break;
      case field::Save:
        SaveSettings(ctx);
        leave = true;
        break;
      case field::Cancel:
        leave = true;
        break;
      default:
        break;
    }
  }
  kit.KitCloseWindow(window);
  kit.KitMouseHide();
}

}  // namespace screens
