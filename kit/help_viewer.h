#pragma once
// The help viewer: a topic of the help file opened as a window (a command's
// screen or a help text), and the paging of a help window: moving the view
// through its contents and the footer with "< Ok >" and where the view stands.
#include "kit/events.h"
#include "kit/window_stack.h"
#include "resources/model.h"

namespace kit {

// Window flags handed over by help topics.
constexpr int kFlagHelpFooter = 0x400;
constexpr int kFlagHelpWindow = 0x1000;

class HelpViewer {
 public:
  explicit HelpViewer(WindowStack& screen) : screen_(screen) {}

  // Opens the topic in the first free window as the display mode says:
  // 0 leaves only its picture, 2 sets a help topic aside for paging and keeps
  // the current window, any other makes it current. False when no window is free.
  bool Open(const resources::Topic& topic, int displayMode);

  // The help window on top, 0 when the top window is not one.
  int PageableWindow() const;
  void DrawFooter(int window);

  enum class Step { Stay, Redrawn, Leave, LeaveOnRelease };
  // One event of the pager on help window `window`.
  Step Act(int window, int event);

 private:
  bool Move(int window, int rowStep, int columnStep, int times);

  WindowStack& screen_;
};

}  // namespace kit
