#pragma once
// The program shell: start-up, the main screen, the main menu loop and its
// dispatch, the one error handler, quitting.
#include "catalogue/files.h"
#include "catalogue/status.h"
#include "context/context.h"
#include "dos/dos.h"
#include "kit/kit.h"
#include "resources/model.h"
#include "screens/main_menu.h"

namespace shell {

// The exit status of an end on an error (a usage error is 2).
inline constexpr int kFailedExit = 1;

class Program {
 public:
  // `dos` is the catalogue folder; the program makes its own view of it whose
  // failures go to the error handler once start-up has installed it.
  Program(kit::Kit& kit, dos::Dos& dos, screens::MenuCommands commands = {});

  // Runs until the program ends: always by throwing kit::ProgramExit.
  [[noreturn]] void StartProgram();

  // The pieces, public for the commands and for tests.
  void BuildMainScreen();
  // One turn of the main menu loop; true once a command has run (the main
  // screen must then be built again).
  bool MainMenuTurn();
  void CloseMainScreen();
  void HandleRunError(int errorNumber);
  void ConfirmQuit();
  // The orderly end; an end on an error says so with its status and message.
  [[noreturn]] void TerminateProgram(int code = 0, std::string message = {});
  void WriteClock();
  void WriteStatusFigures();
  void ComputeStatus(int mode);
  void CloseAllWindows();

  context::ProgramState& State() { return state_; }
  catalogue::CatalogueFiles& Files() { return files_; }
  kit::Kit& Kit() { return kit_; }
  context::Context& Context() { return context_; }

 private:
  [[noreturn]] void EndAtOnce(int errorNumber);
  void RunCommand(const screens::Screen& screen);
  // Closes every open file without the handler: the way out must not fail
  // into the handler again.
  void CloseFilesQuietly();

  kit::Kit& kit_;
  dos::Dos& dos_;            // quiet: start-up recovery, clean-ups, the end
  dos::Dos handled_;         // the handler's until it is installed, then the handler's
  bool handlerInstalled_ = false;
  catalogue::CatalogueFiles files_;
  screens::MenuCommands commands_;
  context::ProgramState state_;
  context::Context context_;
};

}  // namespace shell
