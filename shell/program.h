#pragma once
// The program shell: start-up, the main screen, the main menu loop and its
// dispatch, the one error handler, quitting.
#include <string>
#include <vector>

#include "catalogue/files.h"
#include "catalogue/status.h"
#include "dos/dos.h"
#include "kit/kit.h"
#include "resources/model.h"
#include "shell/commands.h"

namespace shell {

// Unwinds a command to the main screen (the error handler's "back to the main
// screen"). Only the shell catches it.
struct BackToMainScreen {};

inline constexpr const char* kResourceFile = "PICTDEX.API";
inline constexpr int kMainMenu = 11;
inline constexpr int kPageLines = 252;

// Program-wide values, one object for the whole run.
struct ProgramState {
  catalogue::CatalogueStatus status;
  catalogue::Settings settings;
  int MenuCode = 0;
  int TitleWindow = 0;
  std::string WeekdayText;
  std::string DateText;
  std::string TimeText;
  std::string PauseTune;
  resources::HelpRequest HelpRequest;
  std::vector<std::string> PageLines;
};

class Program {
 public:
  Program(kit::Kit& kit, dos::Dos& dos, Commands commands = {});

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
  [[noreturn]] void TerminateProgram();
  void WriteClock();
  void WriteStatusFigures();
  void ComputeStatus(int mode);
  void CloseAllWindows();

  ProgramState& State() { return state_; }
  catalogue::CatalogueFiles& Files() { return files_; }
  kit::Kit& Kit() { return kit_; }

 private:
  [[noreturn]] void EndAtOnce();
  void RunCommand(const std::function<void()>& command);

  kit::Kit& kit_;
  dos::Dos& dos_;
  catalogue::CatalogueFiles files_;
  Commands commands_;
  ProgramState state_;
  bool handlerInstalled_ = false;
};

}  // namespace shell
