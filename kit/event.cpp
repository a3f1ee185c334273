// KitEvent: keys and clicks go first to a popped-up menu, then to the current
// window's form, and what nobody takes becomes one of the kit's own events.
// With no input for the idle interval the event is 17.
#include "kit/kit.h"

namespace kit {

namespace {

// Keys without an event of their own, plain characters included, become kEvKey. The caller then
// learns the key from the last one Took recorded.
int KeyEvent(int key) {
  switch (key) {
    case key::Enter: return kEvEnter;
    case key::Esc: return kEvEsc;
    case key::F1: return kEvHelp;
    case key::Left: return kEvLeft;
    case key::Right: return kEvRight;
    case key::Up: return kEvUp;
    case key::Down: return kEvDown;
    case key::PgUp: return kEvPgUp;
    case key::PgDn: return kEvPgDn;
    case key::Home: return kEvHome;
    case key::End: return kEvEnd;
    case key::CtrlHome: return kEvCtrlHome;
    case key::CtrlEnd: return kEvCtrlEnd;
    default: return kEvKey;
  }
}

bool IsMouse(const Input& in) {
  return in.type == Input::Type::MouseDown || in.type == Input::Type::MouseUp;
}

}  // namespace

// The time stamp restarts the idle interval that KitEvent counts down.
void Kit::Took(const Input& in) {
  lastInputMs_ = clock_.Millis();
  lastInput_ = in;
  if (in.type == Input::Type::Key) lastKey_ = in.key;
}

int Kit::KitEvent(int code) {
  // These two codes read no input; they only report what the last form button or menu choice was.
  if (code == kEvButton) return forms_.LastButton();
  if (code == kEvMenu) return menu_.LastCode();
  const int idleMs = IdleMilliseconds();
  for (;;) {
    Present();
    const int64_t now = clock_.Millis();
    int timeout = -1;
    if (idleMs > 0) {
      // Time left until the idle deadline. With last input at 10,000 ms, idle 3,000 and now
      // 12,500, left is 500, and Read waits at most 500 ms.
      const int64_t left = lastInputMs_ + idleMs - now;
      if (left <= 0) {
        // Resetting the stamp makes the next idle event come a full interval later, not on the
        // very next call.
        lastInputMs_ = now;
        return kEvIdle;
      }
      timeout = static_cast<int>(left);
    }
    const Input in = backend_.Read(timeout);
    if (in.type == Input::Type::None) continue;   // the deadline is checked above
    if (IsMouse(in) && !mouseOn_) continue;       // no mouse: clicks do not exist
    Took(in);
    if (in.type == Input::Type::Resize) {
      // Marking every cell dirty makes the next Present repaint the whole screen.
      screen_.Video().MarkAllDirty();
      return kEvResized;
    }
    // An open menu sees the input first, then the current window's form. The first nonzero event
    // ends the call; otherwise the kit's own mapping decides.
    if (menu_.State().menu != 0) {
      if (const int event = menu_.Input(in); event != 0) {
        Present();
        return event;
      }
    }
    if (const int event = forms_.Input(screen_.Current(), in); event != 0) {
      Present();
      return event;
    }
    return CoreInput(in);
  }
}

int Kit::CoreInput(const Input& in) {
  switch (in.type) {
    case Input::Type::Key:
      return KeyEvent(in.key);
    case Input::Type::MouseDown: {
      if (in.right) return kEvRightButton;
      // The window under the click is remembered even when it is 0, meaning none.
      const int window = screen_.WindowUnder(in.row, in.column);
      clickedWindow_ = window;
      if (window == 0) return kEvClick;
      const Window& w = screen_.At(window);
      if (in.row == w.row && in.column == w.column) return kEvCloseBox;
      // A help window gives the help-click event only while it is on top; otherwise it is an
      // ordinary click.
      if ((w.flags & kFlagHelpWindow) && window == TopWindow()) return kEvHelpClick;
      return kEvClick;
    }
    default:
      return kEvNone;
  }
}

// Read(0) never waits. Mouse and resize input met on the way is consumed and not recorded, and 0
// means no key was waiting.
int Kit::PollKey() {
  Present();
  for (;;) {
    const Input in = backend_.Read(0);
    if (in.type == Input::Type::None) return 0;
    if (in.type != Input::Type::Key) continue;
    Took(in);
    return in.key;
  }
}

// Blocks until a key arrives. Any other input read meanwhile is thrown away without touching the
// idle stamp.
int Kit::WaitKey() {
  for (;;) {
    Present();
    const Input in = backend_.Read(-1);
    if (in.type != Input::Type::Key) continue;
    Took(in);
    return in.key;
  }
}

}  // namespace kit
