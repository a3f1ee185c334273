#pragma once
// What a command works with: the kit, the catalogue folder (its failures go
// to the program's error handler), the program-wide values; and the one wait
// every command screen and the main menu run.
#include <memory>

#include "context/state.h"
#include "dos/dos.h"
#include "dos/printer.h"
#include "kit/kit.h"

namespace context {

// Unwinds a command to the main screen (the error handler's "back to the
// main screen"). The shell catches it, closes every window and builds the
// main screen afresh.
struct BackToMainScreen : kit::Unwind {};
// The user has put the disk in after a volume's listing ran short: the
// read-volume screen reads the volume again. Where nobody reads a volume it
// is the way back to the main screen.
struct ReadAgain : BackToMainScreen {};

class Context {
 public:
  Context(kit::Kit& kit, dos::Dos& dos, ProgramState& state) : kit(kit), dos(dos), state(state) {}

  kit::Kit& kit;
  dos::Dos& dos;
  ProgramState& state;

  // LPT1: the printer the print job writes to, whose status the kit reports.
  void SetPrinter(std::shared_ptr<dos::PrinterDestination> printer);
  dos::PrinterDestination* Printer() const { return printer_.get(); }

  // The clock text made afresh at row 25, column 66. A shorter text than the
  // last one ("Time 1:00 pm" after "Time 12:59 pm") leaves no old character.
  void WriteClock();
  // "Vol #", "Files #" and "Bytes #" with their figures at columns 4, 16, 31
  // (status_line.h: a figure too wide for its room in a larger unit), each
  // followed by blanks up to the next label.
  void WriteStatusFigures();
  // The quarter-second pause of leaving a screen with Esc or the right button.
  void PlayPause();
  // The help of the focused field or highlighted item, paged until left.
  void ShowHelp();

 private:
  std::shared_ptr<dos::PrinterDestination> printer_;
};

// How one wait of a screen ended.
struct Choice {
  enum Kind { Button, Menu, Enter, Leave };
  Kind kind = Leave;
  int value = 0;  // the button's field number or the menu item's code
};

struct WaitRules {
  bool pauseOnLeave = true;  // Esc and the right button play the pause first
  bool takeEnter = false;    // an Enter no button took ends the wait
  bool clock = true;         // the clock is written before each event
};

// The wait of every screen: the clock is written before each event; F1 shows
// help and the wait goes on; the idle event only brings the clock up to date;
// a button, a menu item, Esc or the right button (and Enter where taken) end it.
Choice WaitForChoice(Context& ctx, const WaitRules& rules = {});

// Status-line figures are this wide at most on screen, so that a shorter
// figure written later leaves nothing of a longer one.
inline constexpr int kClockWidth = 13;

}  // namespace context
