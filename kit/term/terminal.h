#pragma once
// The kit on a real terminal through ncurses: video memory drawn with the
// code page 437 glyphs and the CGA colours, keys and mouse read as the kit's
// input. Only this folder knows the terminal.
#include <array>

#include "kit/backend.h"
#include "kit/term/keys.h"

struct screen;   // ncurses' SCREEN

namespace kit::term {

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal; throws std::runtime_error when there is none.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const VideoMemory& video, const CursorState& cursor) override;
  Input Read(int timeoutMs) override;
  void Beep() override;
  void Shutdown() override;

 private:
  void Paint(bool everything);
  void ShowTooSmall(int rows, int columns);
  void ShowLine(const char* text, int columns);
  void TooSmallKey(int key);
  void DrawCell(int row, int column, Cell cell);
  Input MapMouse();
  int AltOrEsc();

  screen* screen_ = nullptr;
  bool active_ = false;
  bool utf8_ = true;              // the locale's character set is UTF-8
  int foregrounds_ = 0;           // 16 or 8 colour pairs per background; 0: no colour
  // Video memory as last presented, for repainting all of it; a present
  // sends only the columns video memory says changed.
  std::array<Cell, kScreenRows * kScreenColumns> latest_{};
  std::array<VideoMemory::Span, kScreenRows> pending_{};   // changed, not yet sent
  bool tooSmall_ = false;
  bool quitAsked_ = false;        // the quit question stands on the small screen
  CursorState cursor_;
  int cursorShown_ = -1;          // what curs_set was last given
  ModifiedKeyCodes modified_;
};

}  // namespace kit::term
