// LPT1's destinations: how one is chosen, the status byte each reports, and
// what a job leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/errors.h"
#include "dos/printer.h"
#include "support/fixture.h"
#include "support/full_disk.h"

namespace {

using dos::PrinterChoice;
using Kind = dos::PrinterChoice::Kind;

TEST(PrinterChoice, TheSettingNamesAServiceQueueADeviceOrAFile) {
  // Only lower-case "cups:", "device:" and "file:" prefixes followed by something are accepted; an
  // empty remainder, an unknown word, upper case or an empty setting all give nullopt.
  struct Case { const char* text; std::optional<PrinterChoice> choice; };
  const Case cases[] = {
      {"cups:Office", PrinterChoice{Kind::Cups, "Office"}},
      {"device:/dev/usb/lp0", PrinterChoice{Kind::Device, "/dev/usb/lp0"}},
      {"file:out/LPT1.PRN", PrinterChoice{Kind::File, "out/LPT1.PRN"}},
      {"file:", std::nullopt}, {"cups:", std::nullopt}, {"lpt1", std::nullopt},
      {"CUPS:Office", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::ParsePrinterChoice(c.text), c.choice) << c.text;
}

TEST(PrinterChoice, ServiceDefaultThenDeviceThenFileInTheFolder) {
  const std::filesystem::path folder = "/home/ann/pics";
  // A non-empty queue name wins over any device.
  EXPECT_EQ(dos::DefaultPrinterChoice("Office", {"/dev/lp0"}, folder),
            (PrinterChoice{Kind::Cups, "Office"}));
  // With no queue name, the first device listed is chosen.
  EXPECT_EQ(dos::DefaultPrinterChoice(std::nullopt, {"/dev/usb/lp0", "/dev/lp0"}, folder),
            (PrinterChoice{Kind::Device, "/dev/usb/lp0"}));
  // An empty queue name counts as none, and with no device either the choice is LPT1.PRN inside
  // the folder.
  EXPECT_EQ(dos::DefaultPrinterChoice(std::string(), {}, folder),
            (PrinterChoice{Kind::File, "/home/ann/pics/LPT1.PRN"}));
}

TEST(PrinterStatus, ParallelRegisterReadsAsTheBiosByte) {
  struct Case { int raw; int status; };
  const Case cases[] = {
      {0xD8, 0x90},  // idle, selected: ready
      {0xDF, 0x90},  // the unused low bits change nothing
      {0x58, 0x10},  // busy
      {0xF8, 0xB0},  // paper out
      {0xC8, 0x80},  // not selected (off line)
      {0xD0, 0x98},  // error line active
      {0x98, 0xD0},  // acknowledge pulse
  };
  for (const Case& c : cases) EXPECT_EQ(dos::StatusFromParallelRegister(c.raw), c.status) << c.raw;
}

TEST(PrinterStatus, UsbPortStatusReadsAsTheBiosByte) {
  struct Case { int raw; int status; };
  // The same ready, paper-out, off-line and error answers as the parallel table, from the USB
  // port's status byte.
  const Case cases[] = {{0x18, 0x90}, {0x38, 0xB0}, {0x08, 0x80}, {0x10, 0x98}, {0x00, 0x88}};
  for (const Case& c : cases) EXPECT_EQ(dos::StatusFromUsbPortStatus(c.raw), c.status) << c.raw;
}

TEST(PrinterStatus, AQueueIsReadyOnlyWhenWorkingAcceptingAndUntroubled) {
  struct Case { dos::QueueState queue; bool ready; bool paperOut; };
  const Case cases[] = {
      {{true, 3, true, {"none"}}, true, false},
      {{true, 4, true, {}}, true, false},
      {{true, 3, true, {"toner-low-warning", "marker-supply-low-report"}}, true, false},
      {{true, 5, true, {"paused"}}, false, false},
      {{true, 3, false, {"none"}}, false, false},
      {{true, 3, true, {"media-empty-error"}}, false, true},
      {{true, 3, true, {"media-empty-warning"}}, false, true},
      {{true, 5, true, {"paused", "media-empty"}}, false, true},
      {{true, 3, true, {"offline-report"}}, false, false},
      {{true, 3, true, {"other-error"}}, false, false},
      {{false, 0, false, {}}, false, false},
  };
  for (const Case& c : cases) {
    const uint8_t status = dos::StatusFromQueue(c.queue);
    // The rows have no names, so each failure is labelled with the queue's state and how many
    // reasons it has.
    SCOPED_TRACE(testing::Message() << "state " << c.queue.state << " reasons " << c.queue.reasons.size());
    // Ready means the status equals kReady exactly; a bit test would let extra flags through.
    EXPECT_EQ(status == dos::lpt::kReady, c.ready) << int(status);
    EXPECT_EQ((status & dos::lpt::kPaperOut) != 0, c.paperOut) << int(status);
  }
}

// The full order of calls for one job: Begin, Put, Flush, End.
void PrintJob(dos::PrinterDestination& printer, const std::string& text) {
  printer.Begin();
  printer.Put(text);
  printer.Flush();
  printer.End();
}

TEST(FilePrinter, EachJobReplacesTheFileWhole) {
  testsupport::TempFolder folder;
  auto printer = dos::FilePrinter(folder.Path() / "LPT1.PRN");
  EXPECT_EQ(printer->Status(), dos::lpt::kReady);
  PrintJob(*printer, "first job\r\n");
  EXPECT_EQ(folder.Read("LPT1.PRN"), "first job\r\n");
  // The second job's file holds only its own text, so a job does not append to the last one.
  PrintJob(*printer, "second\r\n");
  EXPECT_EQ(folder.Read("LPT1.PRN"), "second\r\n");

  // A job given up leaves the last whole printout and no temporary.
  printer->Begin();
  printer->Put("half a job");
  printer->Flush();
  // Abandon after Flush must leave the file as the last finished job left it and remove the
  // half-written job.
  printer->Abandon();
  EXPECT_EQ(folder.Read("LPT1.PRN"), "second\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"LPT1.PRN"});
}

using testsupport::FullDisk;

TEST(FilePrinter, AFullDiskKeepsTheLastWholePrintout) {
  testsupport::TempFolder folder;
  auto printer = dos::FilePrinter(folder.Path() / "LPT1.PRN");
  PrintJob(*printer, "whole\r\n");
  int error = 0;
  {
    // Inside this scope the test expects the 131072-byte (1 << 17) job to fail with kDiskFull.
    FullDisk full(100);
    try {
      PrintJob(*printer, std::string(1 << 17, 'x'));
    } catch (const dos::RunError& e) {
      error = e.number;
      // The job is abandoned in the handler, so its partial output must be gone before the
      // folder's names are checked.
      printer->Abandon();
    }
  }
  EXPECT_EQ(error, dos::kDiskFull);
  EXPECT_EQ(folder.Read("LPT1.PRN"), "whole\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"LPT1.PRN"});
}

TEST(DevicePrinter, ADeviceWithoutPaperSaysSoAndKeepsTheLineForTheRetry) {
  // /dev/full answers every write as a printer out of paper does.
  auto printer = dos::DevicePrinter("/dev/full");
  // A device path says ready even though writing to it fails.
  EXPECT_EQ(printer->Status(), dos::lpt::kReady);  // it has no status to tell
  printer->Begin();
  printer->Put("a line\r\n");
  // FlushDue is true while Put text is waiting to be written out.
  EXPECT_TRUE(printer->FlushDue());
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      // /dev/full refuses every write for lack of space, which the printer reports as out of
      // paper; after each of the two tries the line is still waiting, so a later retry can send
      // it.
      printer->Flush();
      FAIL() << "the write went through";
    } catch (const dos::RunError& e) {
      EXPECT_EQ(e.number, dos::kPrinterOutOfPaper);
    }
    EXPECT_TRUE(printer->FlushDue()) << "the line was dropped";
  }
  // Drops the job, which can never be written out.
  printer->Abandon();
}

TEST(DevicePrinter, LinesGoOutAsTheyArePrinted) {
  testsupport::TempFolder folder;
  // A plain file stands in as the device, so what was written can be read back.
  folder.Write("device", "");
  auto printer = dos::DevicePrinter(folder.Path() / "device");
  printer->Begin();
  printer->Put("row 1\r\n");
  printer->Flush();
  // After Flush the line is already in the file, before the job ends.
  EXPECT_EQ(folder.Read("device"), "row 1\r\n");
  printer->Put("row 2\r\n");
  printer->End();
  // End writes out what was still waiting.
  EXPECT_EQ(folder.Read("device"), "row 1\r\nrow 2\r\n");
  // A device path that does not exist reports not ready.
  EXPECT_NE(dos::DevicePrinter(folder.Path() / "missing")->Status(), dos::lpt::kReady);
}

// A device whose reader is missing or goes away (a pipe, a printer
// unplugged): the job cannot start or stops, as a printer that is not
// ready, and nothing waits for ever. SIGPIPE is ignored, as the program does.
TEST(DevicePrinter, AReaderThatIsMissingOrGoesAwayIsAPrinterNotReady) {
  // With SIGPIPE ignored, writing to a pipe with no reader returns an error instead of ending the
  // test process; the old handler is put back at the end.
  const auto previous = ::signal(SIGPIPE, SIG_IGN);
  testsupport::TempFolder folder;
  const std::string fifo = (folder.Path() / "lp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto printer = dos::DevicePrinter(fifo);
  EXPECT_NE(printer->Status(), dos::lpt::kReady) << "nobody reads it";
  try {
    // Begin must throw with no reader present, rather than wait for one.
    printer->Begin();
    FAIL() << "the job started with nobody to take it";
  } catch (const dos::RunError& e) {
    EXPECT_EQ(e.number, dos::kPrinterNotReady);
  }

  // A reader that takes the start of the job, then goes away.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(printer->Status(), dos::lpt::kReady);
  printer->Begin();
  printer->Put("row 1\r\n");
  printer->Flush();
  char taken[16] = {};
  // 7 is the length of "row 1\r\n", so exactly the first line arrived.
  EXPECT_EQ(::read(reader, taken, sizeof taken), 7);
  ::close(reader);
  printer->Put("row 2\r\n");
  try {
    // With the reader closed the write fails as not ready, with a non-empty cause, and the line
    // stays waiting.
    printer->Flush();
    FAIL() << "the write went through";
  } catch (const dos::RunError& e) {
    EXPECT_EQ(e.number, dos::kPrinterNotReady);
    EXPECT_FALSE(e.cause.empty());
  }
  EXPECT_TRUE(printer->FlushDue()) << "the line was dropped";

  // Back again: the rest of the job goes out.
  const int again = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(again, 0);
  printer->End();
  // Only the 7 bytes of the kept "row 2\r\n" arrive: the line is neither lost nor sent twice.
  EXPECT_EQ(::read(again, taken, sizeof taken), 7);
  ::close(again);
  ::signal(SIGPIPE, previous);
}

TEST(ChooseLpt1, TheSettingWinsAndARelativeFileIsInTheFolder) {
  testsupport::TempFolder folder;
  // A relative file setting is taken inside the given folder.
  auto printer = dos::ChooseLpt1("file:OUT.PRN", folder.Path());
  ASSERT_NE(printer, nullptr);
  PrintJob(*printer, "x\r\n");
  EXPECT_EQ(folder.Read("OUT.PRN"), "x\r\n");
  // A setting that is not recognised gives no printer.
  EXPECT_EQ(dos::ChooseLpt1("printer", folder.Path()), nullptr);
}

}  // namespace
