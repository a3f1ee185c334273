/*
 * Shows the printer settings form and saves what it holds. EditSettings loads the form into the
 * current window over the bytes of `settings.record`, puts PrinterCodesFit on the three code
 * fields, and then waits for choices until Save, Cancel or Leave. SaveSettings reads the drive and
 * the three code fields out of the record, and the file pattern out of the settings. It writes the
 * five values as quoted lines to the settings file, then recomputes the status with
 * `kSettingsOnly`. The pattern button only changes `FilePattern` in memory, so the file changes
 * only through Save.
 */
#include "output/settings.h"

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "catalogue/status.h"
#include "dos/sysio.h"

namespace output {
using context::kResourceFile;

namespace {

constexpr int kSettingsScreen = 12;
constexpr int kSettingsForm = 6;
constexpr int kDriveField = 1;
constexpr int kFirstCodeField = 2;   // printer code fields 2, 3 and 4
constexpr int kPatternButton = 5;
constexpr int kSaveButton = 12;
constexpr int kCancelButton = 13;
constexpr const char* kPicturePattern = "*.GIF";

// The file type the pattern asks for ("GIF"), blinking yellow after "Type *.".
void ShowFileType(context::Context& ctx) {
  const std::string& pattern = ctx.state.settings.FilePattern;
  // A pattern of three characters or fewer is shown whole: "*.GIF" shows "GIF", but "*.X" shows
  // "*.X".
  std::string type = pattern.size() > 3 ? pattern.substr(pattern.size() - 3) : pattern;
  // A shorter type leaves nothing of a longer one shown before.
  type.resize(3, ' ');
  ctx.kit.KitWindowPrint(8, 10, kit::KitColor(30, 1), type);
}

// A printer code field: codes of one byte each (0 to 255) between blanks;
// a code that could not be sent is refused as it is typed.
bool PrinterCodesFit(std::string_view value) {
  // A value of -1 means no digit since the last blank, so each blank starts a new code. Example:
  // "27 300" builds 2 and 27, resets, then 3, 30 and 300, and 300 is refused. An empty field
  // passes.
  int code = -1;
  for (char c : value) {
    if (c == ' ') {
      code = -1;
    } else if (c >= '0' && c <= '9') {
      code = (code < 0 ? 0 : code * 10) + (c - '0');
      // The check comes after every digit, so the value never grows far past 255; leading zeros
      // such as "0255" still pass.
      if (code > 255) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Each value is written between double quotes, on a line ended by CR LF.
void AppendLine(std::string& bytes, std::string_view text) {
  bytes += '"';
  bytes += text;
  bytes += "\"\r\n";
}

}  // namespace

void SaveSettings(context::Context& ctx) {
  context::Settings& settings = ctx.state.settings;
  // The drive is taken from form field 1 of the record, not from the `DefaultDrive` already held.
  settings.DefaultDrive = catalogue::WithoutTrailingBlanks(settings.record.Text(1));
  settings.FilePattern = catalogue::WithoutTrailingBlanks(settings.FilePattern);
  std::string bytes;
  AppendLine(bytes, settings.DefaultDrive);
  for (int cell = 2; cell <= 4; ++cell)
    AppendLine(bytes, catalogue::WithoutTrailingBlanks(settings.record.Text(cell)));
  AppendLine(bytes, settings.FilePattern);

  ctx.dos.Retrying([&] {
    // The whole of `bytes` is written into one Replacement before Commit is called.
    dos::Replacement file(ctx.dos.Folder(), ctx.dos.Resolve(catalogue::kSettingsFile));
    file.Write(bytes);
    file.Commit();
  });
  catalogue::CatalogueFiles files(ctx.dos);
  // After the file is written, the status is recomputed with `kSettingsOnly`, so it matches the
  // saved settings.
  catalogue::ComputeStatus(catalogue::kSettingsOnly, files, ctx.state.status, settings);
}

void EditSettings(context::Context& ctx) {
  kit::Kit& kit = ctx.kit;
  context::Settings& settings = ctx.state.settings;

  kit.KitHelpScreen(kSettingsScreen, ctx.state.HelpRequest);
  const int window = kit.CurrentWindow();
  // The form data is set before the form is loaded; the field rules are added after loading and
  // before the form is shown.
  kit.KitSetFormData(window, settings.record.Bytes());
  kit.KitLoadForm(kResourceFile, kSettingsForm, window);
  for (int field : {kFirstCodeField, kFirstCodeField + 1, kFirstCodeField + 2})
    kit.SetFieldValueRule(field, PrinterCodesFit);
  kit.KitShowForm();
  kit.KitMousePlace(7, 58);
  kit.KitMouseShow();
  kit.KitSetFocus(kDriveField);
  ShowFileType(ctx);
  kit.KitSetFieldState(kSaveButton, 0);
  kit.KitSetFieldState(kCancelButton, 0);

  for (bool leave = false; !leave;) {
    // Record integers 5 and 6 are cleared before every wait, so no value from an earlier pass is
    // carried into the next choice.
    settings.record.SetInteger(5, 0);
    settings.record.SetInteger(6, 0);
    const context::Choice choice = context::WaitForChoice(ctx);
    // Leave ends the screen without saving, like Cancel; choices other than buttons are ignored.
    if (choice.kind == context::Choice::Leave) break;
    if (choice.kind != context::Choice::Button) continue;
    switch (choice.value) {
      case kPatternButton:
        // In memory at once, kept even when the screen is left unsaved.
        settings.FilePattern = kPicturePattern;
        ShowFileType(ctx);
        kit.KitSetFieldState(kPatternButton, 1);
        kit.KitSetFocus(kSaveButton);
        break;
      case kSaveButton:
        SaveSettings(ctx);
        leave = true;
        break;
      case kCancelButton:
        leave = true;
        break;
      default:
        break;
    }
  }
  // Reached on every way out (Save, Cancel or Leave), so the window and the mouse never stay open.
  kit.KitCloseWindow(window);
  kit.KitMouseHide();
}

}  // namespace output
