#include "context/context.h"

#include "context/clock_text.h"

namespace context {

void Context::WriteClock() {
  state.TimeText = MakeTimeText(kit.KitTime());
  std::string shown = state.TimeText;
  if (shown.size() < kClockWidth) shown.resize(kClockWidth, ' ');
  kit.KitScreenWrite(25, 66, kit::KitColor(7, 0), shown);
}

void Context::WriteStatusFigures() {
  const int attr = kit::KitColor(7, 0);
  kit.KitScreenWrite(25, 4, attr, "Vol #" + state.status.VolumeCountText);
  kit.KitScreenWrite(25, 16, attr, "Files #" + state.status.FileCountText);
  kit.KitScreenWrite(25, 31, attr, "Bytes #" + state.status.ByteTotalText);
}

void Context::PlayPause() { kit.PlayMusic(state.PauseTune); }

void Context::ShowHelp() {
  kit.KitHelpScreen(kit.HelpTopic(), state.HelpRequest);
  kit.KitHelpPager();
}

Choice WaitForChoice(Context& ctx, const WaitRules& rules) {
  for (;;) {
    ctx.WriteClock();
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
