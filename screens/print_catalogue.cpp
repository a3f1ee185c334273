/*
 * Checks the printer, then shows the print form and prints the whole catalogue through
 * output::PrintJob on each press of the print button until the screen is left. CheckPrinter stores
 * the printer's state in PrinterOnLine. PrintCatalogue reads that state before it opens the form,
 * and the job's callback reads it again after a fresh check.
 */
#include "screens/print_catalogue.h"

#include <array>
#include <string>

#include "output/print.h"
#include "resources/contract.h"

namespace screens {
using context::kResourceFile;

namespace {

namespace button = res::Field::PrintCatalogue;

// Where the pages go, under the prompt: the end of a long path is the part
// that tells.
void ShowDestination(kit::Kit& kit, const dos::PrinterDestination* port) {
  constexpr int kRow = 4, kColumn = 5;
  constexpr size_t kRoom = 46;
  if (port == nullptr) return;
  std::string text = "Pages go to " + port->Describe();
  // For a 60-character text, the result is "..." plus the last 43 characters, which is exactly
  // kRoom, or 46.
  if (text.size() > kRoom) text = "..." + text.substr(text.size() - (kRoom - 3));
  // Padding a shorter text to 46 characters overwrites whatever a longer destination left on the
  // row.
  text.resize(kRoom, ' ');
  kit.KitWindowPrint(kRow, kColumn, kit::KitColor(1, 7), text);
}

}  // namespace

void CheckPrinter(context::Context& ctx) {
  for (;;) {
    ctx.state.PrinterOnLine = ctx.kit.KitPrinterReady(0);
    if (ctx.state.PrinterOnLine == 1) return;
    ctx.kit.Beep();
    ctx.kit.KitMousePlace(13, 35);
    ctx.kit.KitMouseShow();
    const int answer = ctx.kit.KitDialog(0, 0, kit::KitColor(15, 6), kit::KitColor(14, 6),
                                         "Printer OFF LINE - Turn Printer ON", "Ok - Printer ON",
                                         'O', "Exit To Last Menu", 'E');
    // Answer 1, "Ok - Printer ON", asks the printer again. Any other answer returns with
    // PrinterOnLine not 1.
    if (answer != 1) return;
  }
}

void PrintCatalogue(context::Context& ctx) {
  kit::Kit& kit = ctx.kit;
  CheckPrinter(ctx);
  // The screen is never opened while the check has left the printer off line.
  if (ctx.state.PrinterOnLine == 0) return;

  kit.KitHelpScreen(res::Topic::PrintCatalogue, ctx.state.HelpRequest);
  const int window = kit.CurrentWindow();
  // The form's record: one 16-bit integer, 1 once the form is loaded.
  std::array<uint8_t, res::Record::PrintCatalogue> record{};
  kit.KitSetFormData(window, record);
  kit.KitLoadForm(kResourceFile, res::Form::PrintCatalogue, window);
  record = {1, 0};
  kit.KitSetFocus(button::Print);
  kit.KitShowForm();
  kit.KitMouseShow();
  kit.KitMousePlace(17, 64);

  ShowDestination(kit, ctx.Printer());
  bool printed = false;
  for (;;) {
    kit.KitWindowPrint(3, 5, kit::KitColor(4, 7), "Select Print Mode =>>");
    const context::Choice choice = context::WaitForChoice(ctx);
    // Leave is the only way out of the loop. Any other choice redraws the prompt and gives focus
    // back to the print button.
    if (choice.kind == context::Choice::Leave) break;
    if (choice.kind == context::Choice::Button && choice.value == button::Print) {
      kit.KitWindowPrint(3, 5, kit::KitColor(31, 4), " * P R I N T I N G * ");
      // The callback runs a fresh check, which can bring up the off-line dialog again. It reports
      // whether the printer came back on line.
      output::PrintJob(ctx, [&] {
        CheckPrinter(ctx);
        return ctx.state.PrinterOnLine == 1;
      });
      printed = true;
    }
    // After the first print, the print button's field state is set to 1 on every later turn.
    if (printed) kit.KitSetFieldState(button::Print, 1);
    kit.KitSetFocus(button::Print);
  }
  kit.KitCloseWindow(window);
}

}  // namespace screens
