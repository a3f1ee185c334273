// The print command through the main menu: the printer check and its
// dialog, the print screen, jobs started from its button.
#include <gtest/gtest.h>

#include <memory>

#include "kit/kit.h"
#include "screens/main_menu.h"
#include "shell/program.h"
#include "support/fixture.h"
#include "support/printer.h"
#include "support/screen.h"

namespace {

using testsupport::Find;
namespace key = kit::key;

struct Session {
  testsupport::TempFolder folder;
  kit::FakeClock clock;
  testsupport::RecordingBackend backend{clock};
  kit::Kit kit{backend, clock};
  dos::Dos dos{folder.Path()};
  std::shared_ptr<testsupport::CapturePrinter> printer = std::make_shared<testsupport::CapturePrinter>();
  std::unique_ptr<shell::Program> program;

  Session() {
    folder.WriteQuoted("GIF.CFG", {"A:", "", "", "27 15", "*.GIF"});
    folder.WriteQuoted("GIF.CAT", {"BEACH     345k  SUMMER98   ", "SUNSET    212k  SUMMER98   "});
    folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), "SUMMER98       557 k     2"});
  }
  void Run() {
    backend.Key(key::Esc).Keys("Y");
    program = std::make_unique<shell::Program>(kit, dos, screens::MainMenuCommands());
    program->Context().SetPrinter(printer);
    try {
      program->StartProgram();
    } catch (const kit::ProgramExit&) {
    }
  }
  int FramesWith(const std::string& text) const {
    int n = 0;
    bool shown = false;
    for (const auto& frame : backend.frames) {
      const bool now = Find(frame, text).has_value();
      n += now && !shown;
      shown = now;
    }
    return n;
  }
};

TEST(PrintScreen, OffLinePrinterAsksUntilTheUserGivesUp) {
  Session s;
  s.printer->notReadyFor = 100;
  s.backend.Keys("P").Keys("O").Keys("E");
  s.Run();
  EXPECT_EQ(s.printer->statusAsked, 2);
  EXPECT_EQ(s.backend.beeps, 2);  // one for each check that failed
  const kit::VideoMemory* dialog = s.backend.FirstWith("Printer OFF LINE - Turn Printer ON");
  ASSERT_NE(dialog, nullptr);
  const auto message = *Find(*dialog, "Printer OFF LINE");
  EXPECT_EQ(dialog->At(message.first, message.second).attr, kit::KitColor(15, 6));
  const auto ok = *Find(*dialog, "Ok - Printer ON");
  EXPECT_EQ(dialog->At(ok.first, ok.second).attr & 0xF0, kit::KitColor(14, 6) & 0xF0);
  EXPECT_TRUE(Find(*dialog, "Exit To Last Menu"));
  EXPECT_EQ(s.backend.FirstWith("Select Print Mode"), nullptr);
  EXPECT_EQ(s.printer->jobs, 0);
  // Back on the main screen, the menu waiting, before the quit question.
  EXPECT_GE(s.FramesWith("Catalog Program"), 2);
}

TEST(PrintScreen, OkChecksAgainAndTheScreenOpensOnceTheCheckPasses) {
  Session s;
  s.printer->notReadyFor = 1;
  s.backend.Keys("P").Keys("O").Key(key::Esc);
  s.Run();
  EXPECT_EQ(s.printer->statusAsked, 2);
  EXPECT_EQ(s.FramesWith("Printer OFF LINE - Turn Printer ON"), 1);
  const kit::VideoMemory* screen = s.backend.FirstWith("Select Print Mode =>>");
  ASSERT_NE(screen, nullptr);
  const auto at = *Find(*screen, "Select Print Mode =>>");
  EXPECT_EQ(screen->At(at.first, at.second).attr, kit::KitColor(4, 7));
}

// A printer that goes away during a job is off line: its dialog, not the
// end of the program. Exit gives the job up and the print screen waits;
// "Ok - Printer ON" with the printer back sends the rest.
TEST(PrintScreen, APrinterThatGoesAwayIsOffLineWithItsDialog) {
  for (char answer : {'E', 'O'}) {
    SCOPED_TRACE(answer);
    Session s;
    s.printer->goneFor = 1;
    s.backend.Keys("P").Keys("P").Keys(std::string(1, answer)).Key(key::Esc);
    s.Run();
    EXPECT_EQ(s.FramesWith("Printer OFF LINE - Turn Printer ON"), 1);
    EXPECT_TRUE(s.backend.FirstWith("Do You Really Want To Quit")) << "the program went on";
    if (answer == 'E') {
      EXPECT_EQ(s.printer->ended, 0);
      EXPECT_EQ(s.printer->abandoned, 1);
    } else {
      // The test printer is back once asked again: the whole job goes out.
      EXPECT_EQ(s.printer->ended, 1);
    }
  }
}

TEST(PrintScreen, ThePromptLineSaysWhereThePagesGo) {
  Session s;
  s.backend.Keys("P").Key(key::Esc);
  s.Run();
  const kit::VideoMemory* screen = s.backend.FirstWith("Select Print Mode =>>");
  ASSERT_NE(screen, nullptr);
  const auto prompt = *Find(*screen, "Select Print Mode =>>");
  EXPECT_EQ(testsupport::TextAt(*screen, prompt.first + 1, prompt.second, 34), "Pages go to the file /tmp/LPT1.PRN");
}

TEST(PrintScreen, EachPressPrintsTheWholeCatalogueFromPageOne) {
  Session s;
  s.backend.Keys("P").Keys("P").Keys("P").Key(key::Esc);
  s.Run();
  ASSERT_EQ(s.printer->ended, 2);
  const std::string& all = s.printer->printed;
  const std::string job = s.printer->lastJob;
  EXPECT_EQ(all, job + job);
  EXPECT_TRUE(job.starts_with("\x1b\x0f\r\n    PICTDEX V1.1"));
  EXPECT_NE(job.find("Vol #     1        Files #      2        Bytes #    0.5 M        Page   1\r\n"),
            std::string::npos);
  EXPECT_NE(job.find("    BEACH     345k  SUMMER98   " + std::string(21, ' ') + "\r\n"),
            std::string::npos);
  EXPECT_TRUE(job.ends_with("\r\n\r\n\r\n\r\n"));
  // The notice blinks white on red over the prompt while a job runs.
  const kit::VideoMemory* printing = s.backend.FirstWith(" * P R I N T I N G * ");
  ASSERT_NE(printing, nullptr);
  const auto at = *Find(*printing, " * P R I N T I N G * ");
  EXPECT_EQ(printing->At(at.first, at.second).attr, kit::KitColor(31, 4));
  EXPECT_EQ(s.FramesWith(" * P R I N T I N G * "), 2);
  // Leaving with Esc pauses a quarter second.
  EXPECT_EQ(s.clock.slept, 250);
}

}  // namespace
