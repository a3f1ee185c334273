/*
 * Checks the kit's input calls on the headless backend with a fake clock. Keys are mapped to kit
 * event codes, clicks are classified by close box, window interior, help window or right button,
 * and an idle event fires after the set number of ticks. A script that runs dry throws
 * ScriptExhausted rather than blocking. Music rests and tones are measured through the clock's
 * sleep total, and bells through the backend's beep count.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"

namespace kit::testing {
namespace {

using EventTest = KitTest;

TEST_F(EventTest, KeysNobodyTakesBecomeTheKitsEvents) {
  struct Case { int key, event; };
  // Keys with no event of their own, such as letters, Tab, Del and other extended codes, all come
  // back as kEvKey, with the code kept in LastKey.
  const Case cases[] = {
      {key::Enter, kEvEnter},      {key::Esc, kEvEsc},          {key::F1, kEvHelp},
      {key::Left, kEvLeft},        {key::Right, kEvRight},      {key::Up, kEvUp},
      {key::Down, kEvDown},        {key::PgUp, kEvPgUp},        {key::PgDn, kEvPgDn},
      {key::Home, kEvHome},        {key::End, kEvEnd},          {key::CtrlHome, kEvCtrlHome},
      {key::CtrlEnd, kEvCtrlEnd},  {'a', kEvKey},               {key::Tab, kEvKey},
      {key::Del, kEvKey},          {key::Ext + 60, kEvKey},
  };
  for (const Case& c : cases) {
    backend.Key(c.key);
    EXPECT_EQ(kit.KitEvent(0), c.event) << c.key;
    EXPECT_EQ(kit.LastKey(), c.key);
  }
}

TEST_F(EventTest, Clicks) {
  kit.KitOpenShowWindow(5, 10, 6, 20, 0x17, 1, 1, 0);   // frame rows 5-10, columns 10-29
  const int help = kit.KitOpenShowWindow(12, 40, 5, 20, 0x70, 1, 0, 0);
  // Flagging a window as help turns a click inside it into kEvHelpClick; its top-left corner is
  // still a close box.
  kit.MutableWindow(help).flags |= kFlagHelpWindow;
  struct Case { int row, column; bool right; int event, window; };
  const Case cases[] = {
      {5, 10, false, kEvCloseBox, 1},   {5, 11, false, kEvClick, 1},  {7, 15, false, kEvClick, 1},
      {1, 1, false, kEvClick, 0},       {7, 15, true, kEvRightButton, 0},
      {12, 40, false, kEvCloseBox, help}, {14, 45, false, kEvHelpClick, help},
  };
  for (const Case& c : cases) {
    backend.Click(c.row, c.column, c.right);
    EXPECT_EQ(kit.KitEvent(0), c.event) << c.row << "," << c.column;
    if (!c.right) {
      EXPECT_EQ(kit.ClickedWindow(), c.window) << c.row << "," << c.column;
    }
    // Each queued click is a press and a release; the release yields kEvNone and is seen as
    // MouseUp.
    EXPECT_EQ(kit.KitEvent(0), kEvNone);   // the release
    EXPECT_EQ(kit.LastInput().type, Input::Type::MouseUp);
  }
}

TEST_F(EventTest, WithoutAMouseClicksAreNotSeen) {
  kit.KitMouseStop();
  backend.Click(3, 3, true).Click(4, 4).Key(key::Esc);
  EXPECT_EQ(kit.KitEvent(0), kEvEsc);
}

TEST_F(EventTest, IdleAfterEighteenTicksWithoutInput) {
  struct Case { int ticks, pause; int event; int64_t at; };
  const Case cases[] = {
      {18, 5000, kEvIdle, 988},   // 18 x 54.9 ms
      {18, 987, kEvKey, 987},     // a key just in time
      {36, 5000, kEvIdle, 1976},
      {1, 5000, kEvIdle, 55},
  };
  for (const Case& c : cases) {
    // Each case builds its own clock, backend and kit so that time starts at zero.
    FakeClock clock;
    HeadlessBackend backend{clock};
    Kit kit{backend, clock};
    kit.KitSetIdleTicks(c.ticks);
    backend.Idle(c.pause).Key('k');
    EXPECT_EQ(kit.KitEvent(0), c.event) << c.ticks << " " << c.pause;
    // Idle comes at ticks times 54.9 ms rounded: 18 gives 988.2, so 988; 36 gives 1976 and 1 gives
    // 55. A key arriving at 987 wins.
    EXPECT_EQ(clock.now, c.at) << c.ticks << " " << c.pause;
  }
}

TEST_F(EventTest, TheIdleIntervalStartsAgainWithEachInput) {
  kit.KitSetIdleTicks(18);
  backend.Idle(600).Key('a').Idle(600).Key('b').Idle(5000);
  EXPECT_EQ(kit.KitEvent(0), kEvKey);
  EXPECT_EQ(kit.KitEvent(0), kEvKey);
  EXPECT_EQ(kit.KitEvent(0), kEvIdle);
  // The key at 1200 ms restarts the interval, so idle fires 988 ms later.
  EXPECT_EQ(clock.now, 1200 + 988);
  EXPECT_EQ(kit.KitEvent(0), kEvIdle);   // and again after the next interval
  EXPECT_EQ(clock.now, 1200 + 2 * 988);
}

TEST_F(EventTest, VideoMemoryIsPresentedBeforeWaiting) {
  kit.KitScreenWrite(25, 66, 0x07, "Time 1:07 pm");
  backend.Key('x');
  kit.KitEvent(0);
  // Index 65 of the 0-based row text is screen column 66.
  EXPECT_EQ(backend.last.RowText(25).substr(65, 12), "Time 1:07 pm");
}

TEST_F(EventTest, PollKeyDoesNotWait) {
  // An empty queue gives 0 without moving the clock; a queued click ahead of 'q' is skipped.
  EXPECT_EQ(kit.PollKey(), 0);
  EXPECT_EQ(clock.now, 0);
  backend.Click(2, 2).Key('q');
  EXPECT_EQ(kit.PollKey(), 'q');
  EXPECT_EQ(kit.PollKey(), 0);
  EXPECT_EQ(clock.now, 0);
}

TEST_F(EventTest, WaitKeyPassesMouseAndPausesOver) {
  backend.Click(2, 2).Idle(3000).Click(3, 3, true).Key(key::Enter);
  // WaitKey passes over clicks and a long pause and returns only the key.
  EXPECT_EQ(kit.WaitKey(), key::Enter);
}

TEST_F(EventTest, AScriptThatRunsOutFailsInsteadOfHanging) {
  kit.KitSetIdleTicks(18);
  // idleAllowance bounds how many idle events an empty script may give before it throws.
  for (int i = 0; i < backend.idleAllowance; ++i) EXPECT_EQ(kit.KitEvent(0), kEvIdle);
  EXPECT_THROW(kit.KitEvent(0), ScriptExhausted);
  EXPECT_THROW(kit.WaitKey(), ScriptExhausted);
}

TEST_F(EventTest, MusicRestsSleepThroughTheClock) {
  struct Case { std::string music; int64_t ms; };
  const Case cases[] = {
      {"P16P32P32", 250}, {"P4", 500},     {"T60P4", 1000}, {"P8.", 375},
      {"L16PP", 250},     {"p16 p32 p32", 250}, {"", 0},    {"MBP2", 1000},
  };
  for (const Case& c : cases) {
    clock.slept = 0;
    kit.PlayMusic(c.music);
    EXPECT_EQ(clock.slept, c.ms) << c.music;
  }
}

TEST_F(EventTest, BellAndToneRingTheTerminalBell) {
  kit.Beep();
  kit.Tone(3000, 200);
  // Tone counts as a bell and sleeps its full duration.
  EXPECT_EQ(backend.beeps, 2);
  EXPECT_EQ(clock.slept, 200);
}

}  // namespace
}  // namespace kit::testing
