/*
 * Writes the clock and the status figures on row 25, routes the printer's status to the kit, and
 * runs the event wait that the screens share. WaitForChoice loops on events, writing the clock
 * first when asked, until a button, a menu item, a leave or a taken Enter ends it.
 */
#include "context/context.h"

#include "context/clock_text.h"
#include "context/status_line.h"

namespace context {

void Context::WriteClock() {
  state.TimeText = MakeTimeText(kit.KitTime());
  std::string shown = state.TimeText;
  // Padding to kClockWidth blanks out what a longer earlier text left.
  if (shown.size() < kClockWidth) shown.resize(kClockWidth, ' ');
  kit.KitScreenWrite(25, 66, kit::KitColor(7, 0), shown);
}

void Context::WriteStatusFigures() {
  for (const StatusText& part : PaddedStatusLineTexts(state.status))
    kit.KitScreenWrite(25, part.column, kit::KitColor(7, 0), part.text);
}

void Context::SetPrinter(std::shared_ptr<dos::PrinterDestination> printer) {
  printer_ = std::move(printer);
  dos::PrinterDestination* lpt1 = printer_.get();
  // printer_ keeps the destination the captured pointer names until the next SetPrinter replaces
  // both; a null printer clears the status source.
  kit.SetPrinterStatus(lpt1 ? kit::PrinterSlot::StatusSource([lpt1] { return int{lpt1->Status()}; })
                            : kit::PrinterSlot::StatusSource());
}

void Context::PlayPause() { kit.PlayMusic(state.PauseTune); }

void Context::ShowHelp() {
  kit.KitHelpScreen(kit.HelpTopic(), state.HelpRequest);
  kit.KitHelpPager();
}

Choice WaitForChoice(Context& ctx, const WaitRules& rules) {
  for (;;) {
    if (rules.clock) ctx.WriteClock();
    switch (ctx.kit.KitEvent(0)) {
      case kit::kEvButton:
        return {Choice::Button, ctx.kit.KitEvent(12)};
      case kit::kEvMenu:
        return {Choice::Menu, ctx.kit.KitEvent(14)};
      case kit::kEvEnter:
        if (rules.takeEnter) return {Choice::Enter, 0};
        break;
      case kit::kEvEsc:
      case kit::kEvRightButton:
        if (rules.pauseOnLeave) ctx.PlayPause();
        return {Choice::Leave, 0};
      case kit::kEvHelp:
        ctx.ShowHelp();
        break;
      default:
        break;
    }
  }
}

}  // namespace context
