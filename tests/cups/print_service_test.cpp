// Printing through a real print service: the test's own cupsd on loopback,
// a raw queue whose device is a socket the test listens on.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>

#include "dos/printer.h"
#include "kit/kit.h"
#include "screens/main_menu.h"
#include "shell/program.h"
#include "support/cups_scheduler.h"
#include "support/fixture.h"
#include "support/screen.h"

namespace {

using testsupport::Find;
namespace key = kit::key;

// A catalogue of three pages, the last one short.
void WriteCatalogue(const testsupport::TempFolder& folder) {
  folder.WriteQuoted("GIF.CFG", {"A:", "", "", "27 15", "*.GIF"});
  std::vector<std::string> lines;
  for (int k = 0; k < 450; ++k) {
    std::string name = "PIC" + std::to_string(k);
    name.resize(8, ' ');
    lines.push_back(name + "  " + std::string(k < 100 ? "  9" : "123") + "k  HOLIDAY    ");
  }
  folder.WriteQuoted("GIF.CAT", lines);
  folder.WriteQuoted("GIF.VOL", {std::string(26, ' '), "HOLIDAY      9999 k   450"});
}

struct Session {
  testsupport::TempFolder folder;
  kit::FakeClock clock;
  testsupport::RecordingBackend backend{clock};
  kit::Kit kit{backend, clock};
  dos::Dos dos{folder.Path()};
  std::shared_ptr<dos::PrinterDestination> printer;

  explicit Session(std::unique_ptr<dos::PrinterDestination> lpt1) {
    WriteCatalogue(folder);
    printer = std::move(lpt1);
  }
  void Run() {
    backend.Key(key::Esc).Keys("Y");
    shell::Program program(kit, dos, screens::MainMenuCommands());
    if (printer) program.Context().SetPrinter(printer);
    try {
      program.StartProgram();
    } catch (const kit::ProgramExit&) {
    }
  }
};

struct PrintService : testing::Test {
  testsupport::TempFolder config;
  testsupport::Listener printer;
  std::unique_ptr<testsupport::CupsScheduler> cupsd;

  void Start() {
    cupsd = std::make_unique<testsupport::CupsScheduler>(
        config.Path(), std::vector<testsupport::CupsScheduler::Queue>{
                           {"wide", "socket://127.0.0.1:" + std::to_string(printer.Port()), false, ""},
                           {"paperless", "socket://127.0.0.1:1", true, "media-empty"}});
    // Not installed or not starting is a failure: make test installs it.
    ASSERT_TRUE(cupsd->Started()) << cupsd->Failure();
    cupsSetServer(cupsd->Server().c_str());
  }
  void TearDown() override { cupsSetServer(nullptr); }
};

TEST_F(PrintService, TheQueueReceivesWhatTheFileDestinationHolds) {
  Start();
  Session toFile(nullptr);
  Session viaService(dos::CupsPrinter("wide"));
  for (Session* s : {&toFile, &viaService}) {
    s->backend.Keys("P").Keys("P");
    // The job reads the keyboard before each row of its two full pages.
    for (int row = 0; row < 100; ++row) s->backend.Idle(1);
    s->backend.Key(key::Esc);
  }
  toFile.printer = dos::FilePrinter(toFile.folder.Path() / "LPT1.PRN");
  toFile.Run();
  viaService.Run();

  const std::string expected = toFile.folder.Read("LPT1.PRN");
  ASSERT_GT(expected.size(), 10000u);
  std::string received;
  ASSERT_TRUE(printer.Receive(received, 20)) << cupsd->Log();
  EXPECT_EQ(received, expected);
}

TEST_F(PrintService, APrinterOutOfPaperIsOffLineUntilTheUserGivesUp) {
  Start();
  Session s(dos::CupsPrinter("paperless"));
  s.backend.Keys("P").Keys("O").Keys("E");
  s.Run();
  // Each check asked the service and found it not ready: a beep and the dialog each time.
  EXPECT_EQ(s.backend.beeps, 2);
  const kit::VideoMemory* dialog = s.backend.FirstWith("Printer OFF LINE - Turn Printer ON");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Find(*dialog, "Ok - Printer ON"));
  EXPECT_TRUE(Find(*dialog, "Exit To Last Menu"));
  EXPECT_EQ(s.backend.FirstWith("Select Print Mode"), nullptr);
  // "Exit To Last Menu" led back to the main menu, where Esc asked to quit.
  EXPECT_NE(s.backend.FirstWith("Do You Really Want To Quit"), nullptr);
}

TEST_F(PrintService, AQueueTheServiceDoesNotKnowIsNotReady) {
  Start();
  EXPECT_NE(dos::CupsPrinter("nosuchqueue")->Status(), dos::lpt::kReady);
  EXPECT_EQ(dos::CupsPrinter("wide")->Status(), dos::lpt::kReady);
  EXPECT_NE(dos::CupsPrinter("paperless")->Status() & dos::lpt::kPaperOut, 0);
}

}  // namespace
