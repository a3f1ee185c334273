#include "context/lock_wait.h"

#include <string>

namespace context {

void ScreenLockWait::Busy(dos::LockMode) {
  kit::Kit& kit = ctx_.kit;
  if (window_ == 0) {
    // Shaped and coloured as the program's other notices: white on red,
    // framed, with a shadow, centred over whatever the command shows.
    window_ = kit.KitOpenShowWindow(0, 0, 5, 46, kit::KitColor(15, 4), 1, 1, 1);
    kit.KitWindowPrintCentred(1, kit::KitColor(15, 4), kLockBusyMessage);
    kit.KitWindowPrintCentred(3, kit::KitColor(14, 4), kLockBusyHint);
  }
  // One event at a time: the idle event about once a second, on which the
  // lock is tried again.
  ctx_.WriteClock();
  const int event = kit.KitEvent(0);
  if (event == kit::kEvEsc || event == kit::kEvRightButton) {
    ctx_.PlayPause();
    Close();
    throw BackToMainScreen{};
  }
}

void ScreenLockWait::Over() { Close(); }

void ScreenLockWait::Close() {
  if (window_ != 0 && ctx_.kit.WindowAt(window_).open) ctx_.kit.KitCloseWindow(window_);
  window_ = 0;
}

}  // namespace context
