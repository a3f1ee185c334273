#pragma once
// The window kit: operations under the names the program knows them by, as a
// front over the parts that do the work: the window stack (video memory,
// windows, the cursor), the pop-up menu, the forms and the help viewer, and
// the one event operation that hands input to them. Rows and columns count
// from 1; window positions count from the window's interior. Texts are code
// page 437 bytes.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backend.h"
#include "kit/printer.h"
#include "kit/events.h"
#include "kit/forms.h"
#include "kit/help_viewer.h"
#include "kit/popup_menu.h"
#include "kit/video.h"
#include "kit/window_stack.h"
#include "resources/model.h"

namespace kit {

struct DialogLayout;

constexpr int kMaxMenuItems = resources::kMaxMenuItems;

class Kit : public PrinterSlot {
 public:
  Kit(Backend& backend, Clock& clock);
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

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
  const VideoMemory& Video() const { return screen_.Video(); }
  void KitScreenWrite(int row, int column, int attr, std::string_view text);
  void KitFillRect(int top, int left, int rows, int columns, int attr, int ch);
  void KitSetShadow(int attr, int ch) { screen_.SetShadow(attr, ch); }   // ch -1 keeps the characters under it
  void SetScreenColours(int attr);                // default colours for ClearScreen
  void ClearScreen();
  void SetCursorShape(int startLine, int endLine);
  void Refresh();                                 // present video memory now
  // The text cursor, in screen positions (entry fields, the focused button).
  void SetCursor(int row, int column, bool visible = true) { screen_.SetCursor(row, column, visible); }
  void HideCursor() { screen_.HideCursor(); }
  const CursorState& Cursor() const { return screen_.Cursor(); }

  // ---- windows ----------------------------------------------------------
  int KitFirstFreeWindow() const { return screen_.FirstFree(); }
  void KitOpenWindow(int window, int rows, int columns, int attr, int frameStyle,
                     int shadowPosition, int option, int flags);
  void KitShowWindow(int window, int row, int column, int rows, int columns);
  int KitOpenShowWindow(int row, int column, int rows, int columns, int attr, int frameStyle,
                        int shadowPosition, int option);
  void KitCloseWindow(int window);
  void KitCloseTopWindow();
  void SetWindowTitle(int window, int position, std::string_view title) { screen_.SetTitle(window, position, title); }
  // Contents larger than the window (help topics): set the size before showing.
  void SetWindowContents(int window, int rows, int columns, std::vector<Cell> cells) {
    screen_.SetContents(window, rows, columns, std::move(cells));
  }
  void ScrollView(int window, int viewRow, int viewColumn) { screen_.ScrollView(window, viewRow, viewColumn); }
  void KitWindowPrint(int row, int column, int attr, std::string_view text);
  void KitWindowPrintCentred(int row, int attr, std::string_view text);
  void KitWindowPrintPlain(int row, int column, std::string_view text);
  int CurrentWindow() const { return screen_.Current(); }
  void SetCurrentWindow(int window) { screen_.SetCurrent(window); }
  int TopWindow() const { return screen_.Top(); }  // 0 when none is shown
  const std::vector<int>& Stack() const { return screen_.Stack(); }   // bottom first
  const Window& WindowAt(int window) const { return screen_.At(window); }
  Window& MutableWindow(int window) { return screen_.Mutable(window); }
  void RedrawWindow(int window) { screen_.Redraw(window); }   // after its contents or view changed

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
  const PopupState& Popup() const { return menu_.State(); }

  // ---- forms ------------------------------------------------------------
  void KitSetFormData(int window, std::span<uint8_t> record) { forms_.SetRecord(window, record); }
  void KitLoadForm(std::string_view file, int form, int window);
  void KitShowForm();
  void KitSetFocus(int field);
  void KitSetFieldState(int field, int state);
  void KitSetEnterEndsEntry(int flag) { forms_.SetEnterEndsEntry(flag); }
  // A rule the value of an entry field of the current window must keep as it is typed.
  void SetFieldValueRule(int field, Forms::ValueRule rule) {
    forms_.SetValueRule(screen_.Current(), field, std::move(rule));
  }
  int FocusField() const { return forms_.Focus(screen_.Current()); }   // in the current window

  // ---- help -------------------------------------------------------------
  void KitHelpScreen(int topic, const resources::HelpRequest& request);
  void KitHelpPager();

  Backend& GetBackend() { return backend_; }

 private:
  void Present();
  int CoreInput(const Input& in);                 // keys and clicks nobody else took
  void Took(const Input& in);                     // input seen: idle interval and last input
  int RunDialog(int window, const DialogLayout& layout, int windowAttr, int buttonAttr);

  Backend& backend_;
  Clock& clock_;
  FileSource files_;
  int helpTopic_ = 0;
  WindowStack screen_;
  PopupMenu menu_{screen_, helpTopic_};
  Forms forms_{screen_, helpTopic_, [this] { Beep(); }};
  HelpViewer help_{screen_};
  int errorCode_ = 0;
  int idleTicks_ = 18;
  int64_t lastInputMs_ = 0;
  int screenAttr_ = 0x07;
  int lastKey_ = 0;
  bool mouseOn_ = false;
  Input lastInput_;
  int clickedWindow_ = 0;
};

}  // namespace kit
