#include "shell/program.h"

#include "catalogue/file_names.h"
#include "catalogue/folder_holds.h"
#include "catalogue/recovery.h"
#include "catalogue/status.h"
#include "context/clock_text.h"
#include "context/lock_wait.h"
#include "resources/contract.h"
#include "shell/program_files.h"

namespace shell {
namespace {

int StatusAttr() { return kit::KitColor(7, 0); }

// What the error handler does with an answer.
enum class Outcome { Retry, ReadAgain, MainScreen, Terminate, EndAtOnce };

struct ErrorRow {
  int number;
  const char* message;
  const char* button1;
  char hot1;
  const char* button2;  // nullptr: one button
  char hot2;
  Outcome onFirst;      // the answer 1
  Outcome onOther;      // any other answer
};

// Error 62's first answer cannot repeat the read as it stood: the clean-up
// has closed the listing and deleted it. The read-volume screen reads the
// volume again from a new listing; anywhere else it is the main screen.
constexpr ErrorRow kErrorTable[] = {
    {27, "Printer Out Of Paper - Replace Paper", "Ok, Paper Replaced", 'O', "Cancel", 'C',
     Outcome::Retry, Outcome::MainScreen},
    {53, "One of Program Files Missing - Re Install Program", "Ok", 'O', nullptr, 0,
     Outcome::Terminate, Outcome::EndAtOnce},
    {62, "Disk Drive Not Ready - Insert Disk In Drive", "Ok, Disk In Drive", 'O', "Exit / Cancel",
     'E', Outcome::ReadAgain, Outcome::MainScreen},
    {64, "An Illegal Drive Or Pathname Used - Change Drive - Pathname", "Ok", 'O', nullptr, 0,
     Outcome::MainScreen, Outcome::EndAtOnce},
    {75, "An Illegal Drive Or Pathname Used - Change Drive - Pathname", "Ok", 'O', nullptr, 0,
     Outcome::MainScreen, Outcome::EndAtOnce},
    {76, "An Illegal Drive Or Pathname Used - Change Drive - Pathname", "Ok", 'O', nullptr, 0,
     Outcome::MainScreen, Outcome::EndAtOnce},
    {68, "Disk Drive Unavailable - Correct Default Drive", "Ok", 'O', nullptr, 0,
     Outcome::MainScreen, Outcome::EndAtOnce},
    {71, "Disk Drive Not Ready - Insert Disk In Drive", "Ok, Disk In Drive", 'O', "Exit / Cancel",
     'E', Outcome::Retry, Outcome::MainScreen},
};

const ErrorRow* FindError(int number) {
  for (const auto& row : kErrorTable)
    if (row.number == number) return &row;
  return nullptr;
}

}  // namespace

Program::Program(kit::Kit& kit, dos::Dos& dos, screens::MenuCommands commands)
    : kit_(kit),
      dos_(dos),
      // Before start-up installs the handler a failure travels up as it is.
      handled_(dos.WithHandler([this](int number) {
        if (!handlerInstalled_) throw dos::RunError(number);
        HandleRunError(number);
      })),
      files_(handled_),
      commands_(std::move(commands)),
      context_(kit, handled_, state_) {
  kit_.SetFileSource([this](std::string_view name) { return FindProgramFile(dos_, name); });
  // Another session's change is waited for on the screen, Esc giving up.
  handled_.SetLockWait(std::make_shared<context::ScreenLockWait>(context_));
}

void Program::StartProgram() {
  try {
    // 1-7: the kit with its tables, the form engine, idle events, options, mouse.
    state_.PageLines.assign(context::kPageLines, std::string());
    kit_.KitStart();
    kit_.KitClearMenuZones();
    kit_.KitStartForms();
    kit_.KitSetIdleTicks(18);
    kit_.KitSetOptions(1, 1, 1);
    kit_.KitMouseStart();
    // 8: help comes from one help file in the catalogue folder.
    state_.HelpRequest = resources::HelpRequest{};
    // 9: a failed load only sets the kit's own error code.
    kit_.KitLoadMenuSettings(context::kResourceFile, 1);
    kit_.KitLoadMenu(context::kResourceFile, 1, res::Menu::Main);
    // 10-11: shadows keep the characters under them; a clean light-grey screen.
    kit_.KitSetShadow(kit::KitColor(8, 0), -1);
    kit_.SetScreenColours(kit::KitColor(7, 0));
    kit_.SetCursorShape(0, 0);
    kit_.ClearScreen();
    // 12
    state_.PauseTune = "P16P32P32";
    state_.status.VolumeCountText = "0";
  } catch (const dos::RunError& e) {
    // Before the handler is installed an error simply ends the program.
    EndAtOnce(e.number);
  }
  // A replacement of the catalogue cut short by a crash is finished before
  // anything reads the catalogue. The recovery keeps its own counsel: what it
  // cannot tidy now it leaves for the next start. It runs only when the
  // folder's lock is free: under another session's lock a journal is that
  // session's change in progress, and the start neither waits for it nor
  // writes anything (the count takes the files as they stand).
  std::optional<dos::Dos::Hold> startHold;
  try {
    startHold = dos_.TryHoldLock(dos::LockMode::Exclusive);
  } catch (const dos::RunError&) {
  }
  catalogue::RecoverCatalogueFiles(dos_);
  catalogue::ClearStaleWorkingFiles(dos_);
  // 13: from here on every file, disk or printer error goes to the handler.
  handlerInstalled_ = true;

  for (bool started = false, givenUp = false, settingsTried = false;;) {
    try {
      if (!started) {
        // 14, step by step: a failure of the settings themselves is shown
        // once, not met again by the second try below.
        started = true;
        catalogue::RecountCatalogue(files_, state_.status);
        settingsTried = true;
        ComputeStatus(catalogue::kSettingsOnly);
        startHold.reset();
        // A folder where two entries are one name to DOS is shown now, not
        // first met in the middle of a change.
        catalogue::RefuseCaseTwins(handled_);
      }
      if (givenUp && !settingsTried) {
        // The count was given up at start-up, before the settings were read:
        // without them a volume would be read from nowhere. Tried once.
        settingsTried = true;
        ComputeStatus(catalogue::kSettingsOnly);
      }
      if (givenUp) {
        // A command given up half-way through adding or deleting a volume
        // is rolled now, not left half-done until the next start.
        givenUp = false;
        CloseFilesQuietly();
        if (catalogue::RecoverCatalogueFiles(dos_)) ComputeStatus(0);
      }
      BuildMainScreen();  // 15
      while (!MainMenuTurn()) {
      }
    } catch (const context::BackToMainScreen&) {
      startHold.reset();
      CloseAllWindows();
      givenUp = true;
    }
  }
}

void Program::ComputeStatus(int mode) {
  catalogue::ComputeStatus(mode, files_, state_.status, state_.settings);
}

void Program::BuildMainScreen() {
  handled_.CloseAll();
  kit_.KitFillRect(1, 1, 24, 80, kit::KitColor(7, 1), 178);

  state_.TitleWindow = kit_.KitFirstFreeWindow();
  kit_.KitOpenWindow(state_.TitleWindow, 6, 28, kit::KitColor(9, 1), 9, 1, 0, 0);
  kit_.KitWindowPrintCentred(1, kit::KitColor(14, 1), "PICTDEX  Ver 1.1 :::::::");
  kit_.KitWindowPrintCentred(2, kit::KitColor(14, 1), ":::::::: Catalog Program");
  kit_.KitShowWindow(state_.TitleWindow, 4, 27, 6, 28);

  kit_.KitPopupMenu(res::Menu::Main, 9, 0, 0, 1, 0);
  kit_.KitMouseShow();
  kit_.KitMousePlace(10, 51);

  // Another session may have changed the catalogue since it was counted.
  catalogue::RecountIfChanged(files_, state_.status, state_.settings);

  const kit::DateParts today = kit_.KitDate();
  state_.DateText = context::MakeDateText(today);
  state_.WeekdayText = context::MakeWeekdayText(today.weekday);
  WriteStatusFigures();
  // A shorter date than the one shown last leaves none of its characters.
  std::string date = state_.DateText;
  if (date.size() < context::kClockWidth) date.resize(context::kClockWidth, ' ');
  kit_.KitScreenWrite(25, 50, StatusAttr(), date);
}

void Program::WriteStatusFigures() { context_.WriteStatusFigures(); }

void Program::WriteClock() { context_.WriteClock(); }

bool Program::MainMenuTurn() {
  const context::Choice choice = context::WaitForChoice(context_, {.pauseOnLeave = false});
  if (choice.kind == context::Choice::Menu) {
    state_.MenuCode = choice.value;
  } else if (choice.kind == context::Choice::Leave) {
    state_.MenuCode = 0;
    ConfirmQuit();
  }

  const int code = state_.MenuCode;
  state_.MenuCode = 0;
  if (code == res::MenuCode::Quit) {
    ConfirmQuit();
    return false;
  }
  const screens::MenuCommand* command = commands_.Find(code);
  if (command == nullptr) return false;
  if (command->needsCatalogue) {
    // The menu may have waited long: another session may have made or
    // emptied the catalogue meanwhile.
    if (catalogue::RecountIfChanged(files_, state_.status, state_.settings)) WriteStatusFigures();
    if (state_.status.CatalogueExists == 0) {
      kit_.Beep();
      return false;
    }
  }
  RunCommand(command->open);
  return true;
}

void Program::RunCommand(const screens::Screen& screen) {
  CloseMainScreen();
  screen(context_);
}

void Program::CloseMainScreen() {
  kit_.KitCloseWindow(state_.TitleWindow);
  kit_.KitCloseMenu();
  kit_.KitMouseHide();
}

void Program::CloseAllWindows() {
  if (kit_.Popup().menu != 0) kit_.KitCloseMenu();
  for (int window = kit::kMaxWindows; window >= 1; --window)
    if (kit_.WindowAt(window).open) kit_.KitCloseWindow(window);
}

void Program::HandleRunError(int errorNumber) {
  kit_.Beep();
  const ErrorRow* row = FindError(errorNumber);
  if (row == nullptr) EndAtOnce(errorNumber);

  kit_.KitMouseShow();
  kit_.KitMousePlace(13, 41);
  const int answer = row->button2 != nullptr
                         ? kit_.KitDialog(0, 0, kit::KitColor(15, 4), kit::KitColor(14, 4),
                                          row->message, row->button1, row->hot1, row->button2,
                                          row->hot2)
                         : kit_.KitDialog(0, 0, kit::KitColor(15, 4), kit::KitColor(14, 4),
                                          row->message, row->button1, row->hot1);

  if (errorNumber == dos::kInputPastEnd) {
    // The listing that ran short is useless now; nothing of it may linger.
    // Missing ones are no error, and a clean-up must not fail into here again.
    CloseFilesQuietly();
    for (std::string_view name : {catalogue::kVolumeListing, catalogue::kConvertedLines}) {
      try {
        if (dos_.Exists(name)) dos_.Delete(name);
      } catch (const dos::RunError&) {
        // Left for the next start's clean-up rather than a second dialog.
      }
    }
  }

  switch (answer == 1 ? row->onFirst : row->onOther) {
    case Outcome::Retry:
      return;
    case Outcome::ReadAgain:
      throw context::ReadAgain{};
    case Outcome::MainScreen:
      CloseAllWindows();
      throw context::BackToMainScreen{};
    case Outcome::Terminate:
      CloseAllWindows();
      TerminateProgram(kFailedExit, dos_.LastFailure(errorNumber));
    case Outcome::EndAtOnce:
      EndAtOnce(errorNumber);
  }
}

void Program::ConfirmQuit() {
  kit_.KitMousePlace(15, 34);
  const int answer =
      kit_.KitDialog(0, 0, kit::KitColor(15, 4), kit::KitColor(14, 4),
                     " Do You Really Want To Quit This Program? ", "Yes", 'Y', "No", 'N');
  if (answer == 1) TerminateProgram();
  kit_.PlayMusic(state_.PauseTune);
  kit_.KitSetFieldState(5, 1);
}

void Program::TerminateProgram(int code, std::string message) {
  CloseFilesQuietly();
  kit_.KitMouseStop();
  kit_.SetScreenColours(kit::KitColor(7, 0));
  kit_.ClearScreen();
  kit_.Refresh();
  throw kit::ProgramExit{code, std::move(message)};
}

// The screen is cleared and says nothing, so the failure is told once the
// terminal is back (main() writes the message), with a status that says so.
void Program::EndAtOnce(int errorNumber) {
  const std::string failure = dos_.LastFailure(errorNumber);
  kit_.ClearScreen();
  kit_.Refresh();
  kit_.Beep();
  CloseFilesQuietly();
  kit_.KitMouseStop();
  throw kit::ProgramExit{kFailedExit, failure};
}

void Program::CloseFilesQuietly() {
  // Each failed close frees its handle, so this ends.
  for (;;) {
    try {
      dos_.CloseAll();
      return;
    } catch (const dos::RunError&) {
      // On the way out nobody can act on it; the next close goes on.
    }
  }
}

}  // namespace shell
