// The program shell on the headless kit: start-up, the main screen, the main
// menu's refusals, the quit question and the error handler.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kit/kit.h"
#include "resources/contract.h"
#include "shell/program.h"
#include "support/fixture.h"
#include "support/full_disk.h"
#include "support/screen.h"

namespace {

using testsupport::Find;
using testsupport::TextAt;

struct Session {
  testsupport::TempFolder folder;
  kit::FakeClock clock;
  testsupport::RecordingBackend backend{clock};
  kit::Kit kit{backend, clock};
  dos::Dos dos{folder.Path()};
  screens::MenuCommands commands = screens::MainMenuCommands().Blank();
  std::unique_ptr<shell::Program> program;
  std::string message;  // what the end says on the error output

  Session() { folder.WriteDefaultSettings(); }

  // Starts the program and runs it until it ends; its exit code.
  int Start() {
    program = std::make_unique<shell::Program>(kit, dos, commands);
    try {
      program->StartProgram();
    } catch (const kit::ProgramExit& exit) {
      message = exit.message;
      return exit.code;
    }
  }
  // The program set up but not started: for driving the handler directly.
  shell::Program& Prepared() {
    program = std::make_unique<shell::Program>(kit, dos, commands);
    return *program;
  }
};

bool ScreenClearedToGrey(const kit::VideoMemory& video) {
  for (int row = 1; row <= kit::kScreenRows; ++row)
    for (int column = 1; column <= kit::kScreenColumns; ++column)
      if (!(video.At(row, column) == kit::Cell{' ', 0x07})) return false;
  return true;
}

TEST(MainScreen, StartUpDrawsDesktopTitleAndStatusLine) {
  Session run;
  run.backend.Key(kit::key::Esc).Keys("Y");
  ASSERT_EQ(run.Start(), 0);
  // The main screen as the menu loop first waits on it, clock drawn.
  const kit::VideoMemory* shown = run.backend.FirstWith("Time 1:07 pm");
  ASSERT_NE(shown, nullptr);
  const kit::VideoMemory& screen = *shown;

  // Desktop: character 178 in light grey on blue wherever no window stands.
  for (auto [row, column] : {std::pair{1, 1}, {24, 80}, {2, 40}, {24, 1}, {12, 5}})
    EXPECT_EQ(screen.At(row, column), (kit::Cell{178, 0x17})) << row << "," << column;

  // Title window: a bar of upper half blocks on row 4, both texts in yellow on blue.
  for (int column = 27; column <= 54; ++column)
    EXPECT_EQ(screen.At(4, column), (kit::Cell{223, 0x19})) << column;
  EXPECT_EQ(TextAt(screen, 5, 29, 24), "PICTDEX  Ver 1.1 :::::::");
  EXPECT_EQ(TextAt(screen, 6, 29, 24), ":::::::: Catalog Program");
  EXPECT_EQ(screen.At(5, 29).attr, 0x1E);
  EXPECT_EQ(screen.At(6, 52).attr, 0x1E);
  EXPECT_EQ(screen.At(5, 28), (kit::Cell{' ', 0x19}));

  // Status line on row 25, light grey on black.
  EXPECT_EQ(TextAt(screen, 25, 4, 6), "Vol #0");
  EXPECT_EQ(TextAt(screen, 25, 16, 8), "Files #0");
  EXPECT_EQ(TextAt(screen, 25, 31, 8), "Bytes #0");
  EXPECT_EQ(TextAt(screen, 25, 50, 13), "Sat  12/12/26");
  EXPECT_EQ(TextAt(screen, 25, 66, 12), "Time 1:07 pm");
  EXPECT_EQ(screen.At(25, 4).attr, 0x07);
  EXPECT_EQ(screen.At(25, 66).attr, 0x07);
}

TEST(MainScreen, StatusFiguresOfAnExistingCatalogue) {
  Session run;
  std::vector<std::string> lines;
  for (int i = 0; i < 345; ++i) lines.push_back("PIC" + std::to_string(1000 + i) + "    12k  HOLIDAY    ");
  run.folder.WriteQuoted("GIF.CAT", lines);
  run.folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), "HOLIDAY       4140 k   345"});
  run.backend.Key(kit::key::Esc).Keys("Y");
  ASSERT_EQ(run.Start(), 0);
  const kit::VideoMemory* shown = run.backend.FirstWith("Time 1:07 pm");
  ASSERT_NE(shown, nullptr);
  const kit::VideoMemory& screen = *shown;
  EXPECT_EQ(TextAt(screen, 25, 4, 7), "Vol # 1");
  EXPECT_EQ(TextAt(screen, 25, 16, 11), "Files # 345");
  EXPECT_EQ(TextAt(screen, 25, 31, 14), "Bytes # 4.1 M ");
}

TEST(Quit, YesClearsTheScreenAndEndsWithZero) {
  for (bool rightButton : {false, true}) {
    Session run;
    if (rightButton)
      run.backend.Click(12, 5, true);
    else
      run.backend.Key(kit::key::Esc);
    run.backend.Keys("y");
    EXPECT_EQ(run.Start(), 0);
    EXPECT_TRUE(run.backend.FirstWith(" Do You Really Want To Quit This Program? "))
        << "right button " << rightButton;
    EXPECT_TRUE(ScreenClearedToGrey(run.kit.Video()));
  }
}

TEST(Quit, NoReturnsAfterThePauseWithTheScreenAsItWas) {
  for (int answer : std::initializer_list<int>{'N', 'n', kit::key::Esc}) {
    Session run;
    run.backend.Key(kit::key::Esc).Key(answer).Key(kit::key::Esc).Keys("Y");
    ASSERT_EQ(run.Start(), 0);
    const auto& frames = run.backend.frames;
    const kit::VideoMemory* asked = run.backend.FirstWith("Do You Really Want To Quit");
    ASSERT_NE(asked, nullptr);
    // The screen after the answer (the next wait) is the main screen exactly as before.
    const size_t at = asked - frames.data();
    ASSERT_GT(at, 0u);
    size_t after = at + 1;
    while (after < frames.size() && Find(frames[after], "Do You Really Want To Quit")) ++after;
    ASSERT_LT(after, frames.size());
    EXPECT_TRUE(testsupport::Same(frames[after], *run.backend.FirstWith("Time 1:07 pm")))
        << "answer " << answer;
    EXPECT_GE(run.clock.slept, 250);
  }
}

TEST(Start, MissingSettingsFileShowsProgramFilesMessageAndEndsOnAnError) {
  for (int answer : std::initializer_list<int>{'O', kit::key::Esc}) {
    Session run;
    std::filesystem::remove(run.folder.Path() / "GIF.CFG");
    run.backend.Key(answer);
    EXPECT_EQ(run.Start(), shell::kFailedExit);
    EXPECT_EQ(run.message, "opening GIF.CFG: No such file or directory");
    EXPECT_TRUE(run.backend.FirstWith("One of Program Files Missing - Re Install Program"));
    EXPECT_TRUE(ScreenClearedToGrey(run.kit.Video()));
  }
}

// The handler's table: message, buttons and where each answer leads.
enum class Leads { Retry, ReadAgain, MainScreen, End };
struct ErrorCase {
  int number;
  int answer;
  const char* message;
  const char* buttons;
  Leads leads;
};

TEST(HandleRunError, EachErrorShowsItsDialogAndTakesItsOutcome) {
  const char* paper = "Printer Out Of Paper - Replace Paper";
  const char* notReady = "Disk Drive Not Ready - Insert Disk In Drive";
  const char* illegal = "An Illegal Drive Or Pathname Used - Change Drive - Pathname";
  const char* unavailable = "Disk Drive Unavailable - Correct Default Drive";
  const ErrorCase cases[] = {
      {27, 'o', paper, "Ok, Paper Replaced", Leads::Retry},
      {27, 'C', paper, "Cancel", Leads::MainScreen},
      {27, kit::key::Esc, paper, "Cancel", Leads::MainScreen},
      {71, 'O', notReady, "Ok, Disk In Drive", Leads::Retry},
      {71, 'e', notReady, "Exit / Cancel", Leads::MainScreen},
      {62, 'O', notReady, "Exit / Cancel", Leads::ReadAgain},
      {62, 'E', notReady, "Ok, Disk In Drive", Leads::MainScreen},
      {64, 'O', illegal, "Ok", Leads::MainScreen},
      {75, kit::key::Enter, illegal, "Ok", Leads::MainScreen},
      {76, kit::key::Esc, illegal, "Ok", Leads::End},
      {68, 'o', unavailable, "Ok", Leads::MainScreen},
      {68, kit::key::Esc, unavailable, "Ok", Leads::End},
      {53, 'O', "One of Program Files Missing - Re Install Program", "Ok", Leads::End},
      {53, kit::key::Esc, "One of Program Files Missing - Re Install Program", "Ok", Leads::End},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "error " << c.number << " answer " << c.answer);
    Session run;
    shell::Program& program = run.Prepared();
    run.kit.KitStart();
    // A command with three windows open when the error comes.
    for (int i = 0; i < 3; ++i)
      run.kit.KitOpenShowWindow(3 + i, 5 + i, 10, 40, kit::KitColor(15, 1), 1, 0, 0);
    run.backend.Key(c.answer);

    Leads leads = Leads::Retry;
    try {
      program.HandleRunError(c.number);
    } catch (const context::ReadAgain&) {
      leads = Leads::ReadAgain;
    } catch (const context::BackToMainScreen&) {
      leads = Leads::MainScreen;
    } catch (const kit::ProgramExit& exit) {
      EXPECT_EQ(exit.code, shell::kFailedExit) << "an end on an error";
      leads = Leads::End;
    }
    EXPECT_EQ(leads, c.leads);
    // The handler beeps; ending at once beeps again.
    const bool endsInOrder = c.number == 53 && c.answer == 'O';
    EXPECT_EQ(run.backend.beeps, c.leads == Leads::End && !endsInOrder ? 2 : 1);
    const kit::VideoMemory* shown = run.backend.FirstWith(c.message);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(Find(*shown, c.buttons));
    if (leads == Leads::MainScreen) {
      for (int window = 1; window <= kit::kMaxWindows; ++window)
        EXPECT_FALSE(run.kit.WindowAt(window).open) << window;
    } else if (leads == Leads::Retry || leads == Leads::ReadAgain) {
      // The command's windows stay: it goes on, or reads the volume again.
      EXPECT_TRUE(run.kit.WindowAt(3).open);
    } else {
      EXPECT_TRUE(ScreenClearedToGrey(run.kit.Video()));
    }
  }
}

// Errors outside the table end at once, and say once the screen is gone
// what failed, on which file, with a status that is not success.
TEST(HandleRunError, UnknownErrorEndsAtOnceWithoutADialogAndSaysWhatFailed) {
  struct Case {
    const char* what;
    std::function<void(dos::Dos&)> fail;
    const char* message;
  };
  const Case cases[] = {
      {"full disk while a file is written",
       [](dos::Dos& d) {
         testsupport::FullDisk full(1000);
         const int h = d.Open("TEMP.CAT", dos::OpenMode::Output);
         d.Write(h, std::string(4000, 'x'));
         d.Close(h);
       },
       "writing TEMP.CAT: File too large"},
      {"a command that fails",
       [](dos::Dos& d) {
         const int h = d.Open("GIF.CAT", dos::OpenMode::Output);
         d.Write(h, std::string(4000, 'x') + "\r\n");
         d.Close(h);
         testsupport::FullDisk full(1000);
         d.RunCommand("SORT < GIF.CAT > T.CAT");
       },
       "running SORT < GIF.CAT > T.CAT: File too large"},
      {"a failure the system gave no word for",
       [](dos::Dos& d) {
         d.NoteDoing("printing to LPT1.PRN");
         d.Fail(dos::kDeviceIOError);
       },
       "printing to LPT1.PRN: device I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session run;
    shell::Program& program = run.Prepared();
    run.kit.KitStart();
    try {
      // Before start-up the failure travels up; the handler is called as start-up would.
      try {
        c.fail(run.dos);
        ADD_FAILURE() << "nothing failed";
        continue;
      } catch (const dos::RunError& e) {
        program.HandleRunError(e.number);
      }
      ADD_FAILURE() << "the program went on";
    } catch (const kit::ProgramExit& exit) {
      EXPECT_EQ(exit.code, shell::kFailedExit);
      EXPECT_EQ(exit.message, c.message);
    }
    EXPECT_EQ(run.backend.beeps, 2);  // the handler's, then ending's
    EXPECT_TRUE(run.backend.frames.empty() || !Find(run.backend.frames.back(), "Disk"));
    EXPECT_TRUE(ScreenClearedToGrey(run.kit.Video()));
  }
}

TEST(HandleRunError, InputPastEndRemovesTheListingWhateverTheAnswer) {
  for (int answer : std::initializer_list<int>{'O', 'E', kit::key::Esc}) {
    Session run;
    run.folder.Write("TempDir", "\r\n");
    run.folder.Write("TEMPFILE", "\"x\"\r\n");
    shell::Program& program = run.Prepared();
    run.kit.KitStart();
    run.dos.Open("tempdir", dos::OpenMode::Input);
    run.backend.Key(answer);
    EXPECT_THROW(program.HandleRunError(62), context::BackToMainScreen);
    EXPECT_FALSE(run.folder.Has("TempDir"));
    EXPECT_FALSE(run.folder.Has("TEMPFILE"));
  }
}

}  // namespace

namespace {

TEST(MainMenu, CommandsNeedingACatalogueOnlyBeepWithoutOne) {
  // Delete, list and print by arrow keys and by hot key (lower case too).
  Session run;
  int ran = 0;
  const screens::Screen count = [&](context::Context&) { ++ran; };
  run.commands.Open(res::MenuCode::DeleteVolume, count)
      .Open(res::MenuCode::ListCatalogue, count)
      .Open(res::MenuCode::PrintCatalogue, count);
  run.backend.Key(kit::key::Down).Key(kit::key::Enter);                          // 1103
  run.backend.Key(kit::key::Down).Key(kit::key::Enter);                          // 1105
  run.backend.Key(kit::key::Down).Key(kit::key::Enter);                          // 1107
  run.backend.Keys("dlp").Key(kit::key::Esc).Keys("Y");
  ASSERT_EQ(run.Start(), 0);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(run.backend.beeps, 6);
  // The menu stayed up, the highlight on the last item chosen.
  EXPECT_EQ(run.kit.Popup().menu, 11);
  EXPECT_EQ(run.kit.Popup().highlighted, 7);
}

TEST(MainMenu, EachCodeReachesItsCommandAndTheMainScreenIsBuiltAgain) {
  Session run;
  run.folder.WriteQuoted("GIF.CAT", {"SUNSET    345k  HOLIDAY    "});
  run.folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), "HOLIDAY        345 k     1"});
  std::string order;
  bool titleClosed = true;
  auto record = [&](char c) {
    return [&, c](context::Context&) {
      order += c;
      // The main screen is closed while a command runs.
      titleClosed = titleClosed && !run.kit.WindowAt(run.program->State().TitleWindow).open &&
                    run.kit.Popup().menu == 0;
    };
  };
  run.commands.Open(res::MenuCode::ReadVolume, record('R'));
  run.commands.Open(res::MenuCode::DeleteVolume, record('D'));
  run.commands.Open(res::MenuCode::ListCatalogue, record('L'));
  run.commands.Open(res::MenuCode::PrintCatalogue, record('P'));
  run.commands.Open(res::MenuCode::EditSettings, record('S'));
  run.backend.Keys("RDLPSq").Keys("n").Key(kit::key::Esc).Keys("y");
  ASSERT_EQ(run.Start(), 0);
  EXPECT_EQ(order, "RDLPS");
  EXPECT_TRUE(titleClosed);
  EXPECT_EQ(run.backend.beeps, 0);
  // Quit from the menu asks twice here (q then Esc): No the first time.
  int asked = 0;
  for (size_t i = 0; i < run.backend.frames.size(); ++i)
    if (Find(run.backend.frames[i], "Do You Really Want To Quit") &&
        (i == 0 || !Find(run.backend.frames[i - 1], "Do You Really Want To Quit")))
      ++asked;
  EXPECT_EQ(asked, 2);
}

TEST(MainMenu, AnErrorInACommandComesBackToAFreshMainScreen) {
  Session run;
  int attempts = 0;
  run.commands.Open(res::MenuCode::ReadVolume, [&](context::Context& ctx) {
    ++attempts;
    for (int i = 0; i < 3; ++i)
      run.kit.KitOpenShowWindow(3 + i, 5 + i, 10, 40, kit::KitColor(15, 1), 1, 0, 0);
    ctx.dos.Fail(dos::kDiskNotReady);
    FAIL() << "the command went on after Exit / Cancel";
  });
  run.backend.Keys("r").Keys("E").Key(kit::key::Esc).Keys("Y");
  ASSERT_EQ(run.Start(), 0);
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(run.backend.FirstWith("Disk Drive Not Ready - Insert Disk In Drive"));
  EXPECT_EQ(run.program->State().TitleWindow, 1);
  // The screen after the error is the main screen as first drawn.
  const auto& frames = run.backend.frames;
  const kit::VideoMemory* first = run.backend.FirstWith("Time 1:07 pm");
  ASSERT_NE(first, nullptr);
  const kit::VideoMemory* quitAsked = run.backend.FirstWith("Do You Really Want To Quit");
  ASSERT_NE(quitAsked, nullptr);
  EXPECT_TRUE(testsupport::Same(*(quitAsked - 1), *first));
  (void)frames;
}

TEST(MainMenu, RetryAfterDiskNotReadyGoesOnWithTheCommand) {
  Session run;
  bool wentOn = false;
  run.commands.Open(res::MenuCode::ReadVolume, [&](context::Context& ctx) {
    ctx.dos.Fail(dos::kDiskNotReady);
    wentOn = true;
  });
  run.backend.Keys("r").Keys("o").Key(kit::key::Esc).Keys("Y");
  ASSERT_EQ(run.Start(), 0);
  EXPECT_TRUE(wentOn);
}

TEST(MainMenu, F1ShowsTheHighlightedItemsHelpAndEscReturnsUnchanged) {
  // The screen just before the quit question, with and without a visit to help.
  auto screenBeforeQuit = [](bool withHelp, std::string* helpText) {
    Session run;
    run.backend.Key(kit::key::Down).Key(kit::key::Down);
    if (withHelp) run.backend.Key(kit::key::F1).Key(kit::key::Esc);
    run.backend.Key(kit::key::Esc).Keys("Y");
    EXPECT_EQ(run.Start(), 0);
    const kit::VideoMemory* quit = run.backend.FirstWith("Do You Really Want To Quit");
    EXPECT_NE(quit, nullptr);
    if (helpText) {
      const kit::VideoMemory* help = run.backend.FirstWith("< Ok >");
      *helpText = help ? help->RowText(4) : "";
    }
    EXPECT_EQ(run.kit.Popup().highlighted, 5);
    return quit ? *(quit - 1) : kit::VideoMemory{};
  };
  std::string helpText;
  const kit::VideoMemory plain = screenBeforeQuit(false, nullptr);
  const kit::VideoMemory afterHelp = screenBeforeQuit(true, &helpText);
  EXPECT_TRUE(testsupport::Same(plain, afterHelp));
  // The help shown is the list item's (the third item: list the catalogue).
  EXPECT_NE(helpText.find("List the Catalogue"), std::string::npos) << helpText;
}

}  // namespace

namespace {

TEST(StartUp, AStrayEntryTheRecoveryCannotRemoveIsLeftAlone) {
  // A folder named like the add's temporary beside a sound catalogue.
  Session run;
  run.folder.WriteQuoted("GIF.CAT", {"SUNSET    345k  HOLIDAY    ", "TREE      12k  ROME       "});
  run.folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), "HOLIDAY        345 k     1",
                                     "ROME            12 k     1"});
  std::filesystem::create_directory(run.folder.Path() / "T.CAT");
  run.backend.Key(kit::key::Esc).Keys("Y");
  ASSERT_EQ(run.Start(), 0);
  const kit::VideoMemory* shown = run.backend.FirstWith("Time 1:07 pm");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(TextAt(*shown, 25, 4, 7), "Vol # 2");
  EXPECT_EQ(TextAt(*shown, 25, 16, 9), "Files # 2");
  EXPECT_FALSE(run.backend.FirstWith("Illegal Drive"));
  EXPECT_EQ(run.backend.beeps, 0);
  EXPECT_TRUE(std::filesystem::is_directory(run.folder.Path() / "T.CAT"));
}

// A step of the disk that fails with `number` every time it is tried.
void FailEvery(dos::Dos& dos, std::string_view step, int number) {
  dos.SetFaultHook([step = std::string(step), number](std::string_view at) {
    if (at == step) throw dos::RunError(number);
  });
}

TEST(FailedClose, ReleasesItsFileAndTheWayBackDoesNotFailAgain) {
  struct Case {
    const char* step;
    int number;
    int answer;      // the dialog's key, 0: none is shown
    bool quitAfter;  // back at the main screen, the user quits there
  };
  // Read-only medium: one dialog, back to the main screen, quit normally.
  // Full disk: outside the table, the program ends at once.
  const Case cases[] = {{"sync", dos::kPathFileAccessError, 'O', true},
                        {"write", dos::kPathFileAccessError, 'O', true},
                        {"sync", dos::kDiskFull, 0, false},
                        {"write", dos::kDiskFull, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " " << c.number);
    Session run;
    int ran = 0;
    run.commands.Open(res::MenuCode::EditSettings, [&](context::Context& ctx) {
      ++ran;
      int handle = ctx.dos.Open("GIF.VOL", dos::OpenMode::Append);
      ctx.dos.Write(handle, "\"x\"\r\n");
      FailEvery(run.dos, c.step, c.number);
      ctx.dos.Close(handle);
      FAIL() << "the command went on after its close failed";
    });
    run.backend.Keys("S");
    if (c.answer) run.backend.Key(c.answer);
    if (c.quitAfter) run.backend.Key(kit::key::Esc).Keys("Y");
    // A full disk ends the program on an error.
    EXPECT_EQ(run.Start(), c.quitAfter ? 0 : shell::kFailedExit);
    EXPECT_EQ(ran, 1);
    int dialogs = 0;
    for (size_t i = 0; i < run.backend.frames.size(); ++i)
      if (Find(run.backend.frames[i], "Illegal Drive") &&
          (i == 0 || !Find(run.backend.frames[i - 1], "Illegal Drive")))
        ++dialogs;
    EXPECT_EQ(dialogs, c.answer ? 1 : 0);
    EXPECT_TRUE(ScreenClearedToGrey(run.kit.Video()));
  }
}

TEST(FailedClose, AtStartUpEndsTheProgramCleanly) {
  // No catalogue: start-up writes the volume file anew, and its sync fails.
  Session run;
  FailEvery(run.dos, "sync", dos::kDiskFull);
  EXPECT_EQ(run.Start(), shell::kFailedExit);
  EXPECT_EQ(run.message, "writing GIF.VOL: disk full");
  EXPECT_TRUE(ScreenClearedToGrey(run.kit.Video()));
  EXPECT_TRUE(run.folder.Has("GIF.CFG"));
}

}  // namespace

namespace {

TEST(StatusLine, ShorterClockAndDateTextsLeaveNothingOfTheLongerOnes) {
  Session run;
  run.clock.time = {12, 59, 0, 0};
  run.clock.date = {31, 12, 2026, 4};
  run.commands.Open(res::MenuCode::EditSettings, [&](context::Context&) {
    run.clock.time = {13, 0, 0, 0};
    run.clock.date = {1, 1, 2027, 5};
  });
  run.backend.Keys("S").Key(kit::key::Esc).Keys("Y");
  ASSERT_EQ(run.Start(), 0);
  const kit::VideoMemory* before = run.backend.FirstWith("Time 12:59 pm");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(TextAt(*before, 25, 50, 13), "Thu  12/31/26");
  const kit::VideoMemory* after = run.backend.FirstWith("Time 1:00 pm");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(TextAt(*after, 25, 50, 29), "Fri  1/01/27    Time 1:00 pm ");
}

}  // namespace
