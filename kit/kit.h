#pragma once
// The window kit: video memory, overlapping windows that save what they cover,
// direct screen writes, one event operation, dialogs, menus, forms and the help
// viewer. Operations keep the names the program knows them by. Rows and columns
// count from 1; window positions count from the window's interior. Texts are
// code page 437 bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backend.h"
#include "kit/printer.h"
#include "kit/video.h"
#include "resources/model.h"

namespace kit {

constexpr int kMaxWindows = 30;   // windows 1..30; 0 means none
constexpr int kMaxMenus = 20;     // menus 0..20
constexpr int kMaxMenuItems = resources::kMaxMenuItems;
constexpr int kMaxFields = 64;    // field slots shared by all windows

// Thrown to end the program with an exit code (the kit's own fatal messages,
// the program's orderly end). main() restores the terminal and exits; a
// fatal message, shown on a screen that restoring takes away, is said again
// on the error output.
struct ProgramExit {
  int code = 0;
  std::string message;
};

// Events of KitEvent(0).
enum EventType : int {
  kEvNone = 0,
  kEvResized = 4,
  kEvCloseBox = 5,
  kEvButton = 12,
  kEvMenu = 14,
  kEvEnter = 15,
  kEvEsc = 16,
  kEvIdle = 17,
  kEvHelp = 18,
  kEvKey = 19,            // a key nobody took; LastKey() tells which
  kEvClick = 20,          // a left click nobody took
  kEvHelpClick = 21,      // a click on the help window or its "< Ok >"
  kEvLeft = 101, kEvRight = 102, kEvUp = 103, kEvDown = 104, kEvPgUp = 105, kEvPgDn = 106,
  kEvHome = 107, kEvEnd = 108, kEvCtrlHome = 111, kEvCtrlEnd = 112,
  kEvRightButton = 200,
};

// Window flags handed over by help topics.
constexpr int kFlagHelpFooter = 0x400;
constexpr int kFlagHelpWindow = 0x1000;

struct Window {
  bool open = false;
  bool shown = false;
  int rows = 0, columns = 0;          // on-screen size, frame included
  int attr = 0x07;
  int frameStyle = 0, shadowPosition = 0, option = 0, flags = 0;
  int row = 1, column = 1;            // top left corner on screen, frame included
  int contentRows = 0, contentColumns = 0;
  std::vector<Cell> contents;         // contentRows x contentColumns
  int viewRow = 0, viewColumn = 0;    // first shown content row/column, from 0
  std::string title;
  int titlePosition = 0;
  std::vector<Cell> saved;            // what the window (and its shadow) covers
  int savedTop = 0, savedLeft = 0, savedRows = 0, savedColumns = 0;
  std::array<uint8_t, 6> extra{};     // per-window extra data
};

// Fields of loaded forms (one slot each, shared by all windows).
struct FieldSlot {
  bool used = false;
  resources::FieldRecord record;
};

struct MenuRuntime {
  bool loaded = false;
  resources::Menu menu;
};

struct PopupState {
  int menu = 0;            // 0: no menu popped up
  int window = 0;          // the window the menu is drawn in
  int highlighted = 0;     // item number
  int hotKeyMode = 0;
};

// A window's form once shown: where its focus and entry cursor are, so the
// form picks up where it was when a window above it closes.
struct FormWindowState {
  bool shown = false;
  int focus = 0;     // field number
  int cursor = 0;    // entry field: cursor cell within its value
  int scroll = 0;    // entry field: first value cell shown
};

struct FormRuntime {
  std::map<int, std::span<uint8_t>> records;  // window -> its form record
  std::map<int, FormWindowState> windows;     // window -> its shown form
  std::map<int, int> fieldCount;              // window -> F
  int focus = 0;                              // field number in the current window
  int cursor = 0;                             // entry field: cursor column within it
  bool insert = true;
  bool enterEndsEntry = false;
  bool shown = false;
  int lastButton = 0;
  int cursorWindow = 0;                       // the window whose entry field has the cursor
};

struct HelpRuntime {
  int previousWindow = 0;
};

struct DialogButton;   // one button of KitDialog (kit/dialog.cpp)

class Kit : public PrinterSlot {
  // The menu, form and help parts work on the kit's state from their own files.
  friend struct MenuEngine;
  friend struct FormEngine;
  friend struct HelpEngine;

 public:
  Kit(Backend& backend, Clock& clock);

  // ---- start ----------------------------------------------------------
  void KitStart();
  void KitClearMenuZones();
  void KitStartForms();
  void KitSetIdleTicks(int ticks);
  void KitSetOptions(int menus, int fields, int extraData);
  int ErrorCode() const { return errorCode_; }
  void SetErrorCode(int code) { errorCode_ = code; }

  // Resource and help files are found by the program (in the catalogue folder
  // first, then where the program was installed); the kit asks it for bytes.
  using FileSource = std::function<std::optional<std::vector<uint8_t>>(std::string_view name)>;
  void SetFileSource(FileSource source) { files_ = std::move(source); }

  // ---- screen ---------------------------------------------------------
  const VideoMemory& Video() const { return video_; }
  void KitScreenWrite(int row, int column, int attr, std::string_view text);
  void KitFillRect(int top, int left, int rows, int columns, int attr, int ch);
  void KitSetShadow(int attr, int ch);            // ch -1 keeps the characters under it
  void SetScreenColours(int attr);                // default colours for ClearScreen
  void ClearScreen();
  void SetCursorShape(int startLine, int endLine);
  void Refresh();                                 // present video memory now
  // The text cursor, in screen positions (entry fields, the focused button).
  void SetCursor(int row, int column, bool visible = true);
  void HideCursor() { cursor_.visible = false; }
  const CursorState& Cursor() const { return cursor_; }

  // ---- windows ----------------------------------------------------------
  int KitFirstFreeWindow() const;
  void KitOpenWindow(int window, int rows, int columns, int attr, int frameStyle,
                     int shadowPosition, int option, int flags);
  void KitShowWindow(int window, int row, int column, int rows, int columns);
  int KitOpenShowWindow(int row, int column, int rows, int columns, int attr, int frameStyle,
                        int shadowPosition, int option);
  void KitCloseWindow(int window);
  void KitCloseTopWindow();
  void SetWindowTitle(int window, int position, std::string_view title);
  // Contents larger than the window (help topics): set the size before showing.
  void SetWindowContents(int window, int rows, int columns, std::vector<Cell> cells);
  void ScrollView(int window, int viewRow, int viewColumn);
  void KitWindowPrint(int row, int column, int attr, std::string_view text);
  void KitWindowPrintCentred(int row, int attr, std::string_view text);
  void KitWindowPrintPlain(int row, int column, std::string_view text);
  int CurrentWindow() const { return current_; }
  void SetCurrentWindow(int window);
  int TopWindow() const;                          // 0 when none is shown
  const std::vector<int>& Stack() const { return stack_; }   // bottom first
  const Window& WindowAt(int window) const { return windows_[window]; }
  Window& MutableWindow(int window) { return windows_[window]; }
  void RedrawWindow(int window);                  // after its contents or view changed

  // ---- events -----------------------------------------------------------
  // KitEvent(0) waits for the next event and returns its type; KitEvent(12)
  // gives the last button's field number, KitEvent(14) the last menu code.
  int KitEvent(int code);
  int LastKey() const { return lastKey_; }
  // The input behind the last event (a mouse release comes back as kEvNone),
  // and the window whose close box or area was clicked last.
  const Input& LastInput() const { return lastInput_; }
  int ClickedWindow() const { return clickedWindow_; }
  int IdleMilliseconds() const;                   // the idle interval, 0: none
  // Reads the keyboard without waiting: 0 when no key is pressed.
  int PollKey();
  // Waits for a key (the listing prompts); mouse input is passed over.
  int WaitKey();
  int HelpTopic() const { return helpTopic_; }
  void SetHelpTopic(int topic) { helpTopic_ = topic; }

  // ---- dialog -----------------------------------------------------------
  int KitDialog(int row, int column, int windowAttr, int buttonAttr, std::string_view message,
                std::string_view button1 = {}, char hot1 = 0, std::string_view button2 = {},
                char hot2 = 0, std::string_view button3 = {}, char hot3 = 0);

  // ---- mouse, sound, time -------------------------------------------------
  void KitMouseStart() { mouseOn_ = true; }
  void KitMouseStop() { mouseOn_ = false; }
  void KitMouseShow() {}
  void KitMouseHide() {}
  void KitMousePlace(int, int) {}   // the terminal draws its own pointer
  void Beep();
  void Tone(int hertz, int milliseconds);
  void PlayMusic(std::string_view music);         // rests only: "P16P32P32"
  DateParts KitDate() { return clock_.Date(); }
  TimeParts KitTime() { return clock_.Time(); }
  Clock& GetClock() { return clock_; }

  // ---- menus (resource file) ---------------------------------------------
  void KitLoadMenuSettings(std::string_view file, int resource);
  void KitLoadMenu(std::string_view file, int resource, int menu);
  void KitPopupMenu(int menu, int row, int column, int spare, int hotKeyMode, int flags);
  void KitCloseMenu();
  const PopupState& Popup() const { return popup_; }

  // ---- forms ------------------------------------------------------------
  void KitSetFormData(int window, std::span<uint8_t> record);
  void KitLoadForm(std::string_view file, int form, int window);
  void KitShowForm();
  void KitSetFocus(int field);
  void KitSetFieldState(int field, int state);
  void KitSetEnterEndsEntry(int flag);
  int FocusField() const { return forms_.focus; }

  // ---- help -------------------------------------------------------------
  void KitHelpScreen(int topic, const resources::HelpRequest& request);
  void KitHelpPager();

  Backend& GetBackend() { return backend_; }

 private:
  // Hooks between the core and the menu, form and help parts.
  int MenuInput(const Input& in);         // 0: not taken; else the event
  int FormInput(const Input& in);         // 0: not taken; else the event
  void FormsWindowClosed(int window);     // frees the window's fields
  void DrawForm(int window);
  void DrawMenu();
  void DrawWindow(int window);            // frame, title, contents, shadow into video
  void HideWindow(int window);            // put back what it covers
  void Present();
  // Window internals: the screen rectangle a window and its shadow cover,
  // taking the windows above one off and putting them back.
  void SaveUnder(int window);
  void RestoreUnder(int window);
  std::vector<int> LiftAbove(int window);
  void PutBack(const std::vector<int>& windows);
  void DrawInterior(int window, int contentRow, int contentColumn, int count);
  int WindowUnder(int row, int column) const;     // topmost shown window there, 0: none
  int CoreInput(const Input& in);                 // keys and clicks nobody else took
  int RunDialog(int window, const std::vector<DialogButton>& buttons);

  Backend& backend_;
  Clock& clock_;
  FileSource files_;
  VideoMemory video_;
  CursorState cursor_;
  std::array<Window, kMaxWindows + 1> windows_{};
  std::vector<int> stack_;
  int current_ = 0;
  int errorCode_ = 0;
  int idleTicks_ = 18;
  int64_t lastInputMs_ = 0;
  int shadowAttr_ = 0x08;
  int shadowChar_ = -1;
  int screenAttr_ = 0x07;
  int lastKey_ = 0;
  int lastButton_ = 0;
  int lastMenuCode_ = 0;
  int helpTopic_ = 0;
  bool mouseOn_ = false;
  Input lastInput_;
  int clickedWindow_ = 0;
  std::array<int, 3> options_{};

  // Menus, forms and help.
  resources::MenuSettings menuSettings_{};
  std::array<MenuRuntime, kMaxMenus + 1> menus_{};
  PopupState popup_;
  std::array<FieldSlot, kMaxFields + 1> fields_{};
  FormRuntime forms_;
  HelpRuntime help_;
  std::vector<std::string> masks_;        // field templates for types 11..32
};

}  // namespace kit
